/*
 * Turns destroyed buildings into a progress share and a finish request. MB_Start reads the total
 * and runs the first check, so a level with buildings begins by pushing a share of 0. Each later
 * event adds one and runs the same check.
 */
#include "game/city/ProgressActor.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "base/levels/LevelActor.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/Log.hpp"

namespace Game::Actors {

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

void ProgressActor::MB_Listen(bool status) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  // Status is passed through as the wanted state, so this one method both takes up and drops the
  // two subscriptions.
  levels->SetSubscribed(status, CustomManagerEvents::OnBuildingDestroy,
                        Subscription<LevelManager>(this, &ProgressActor::OnBuildingDestroy));
  levels->SetSubscribed(status, "InitLevel",
                        Subscription<LevelManager>(this, &ProgressActor::OnGameStart));
}

void ProgressActor::MB_Start() {
  destroyedBuildingCount = 0;
  LevelManager* levels = LevelManager::Instance();
  // A missing manager, an empty level actor and an actor of another type all give null here and
  // end in the throw below.
  auto* level = levels ? dynamic_cast<GameLevelActor*>(levels->levelActor.Get()) : nullptr;
  if (!level) {
    // The level template must put a GameLevelActor on its root.
    throw std::logic_error(
        "ProgressActor: the current level actor is not a GameLevelActor; build levels with "
        "the game's level template.");
  }
  totalBuildingCount = level->BuildingCount;
  CheckLevelProgress();
}

void ProgressActor::OnGameStart(Arguments&) {
  // The total stays as MB_Start read it.
  destroyedBuildingCount = 0;
}

void ProgressActor::OnBuildingDestroy(Arguments&) {
  Platform::Debug::Log("building destroed");
  ++destroyedBuildingCount;
  CheckLevelProgress();
}

void ProgressActor::CheckLevelProgress() {
  const float share =
      static_cast<float>(destroyedBuildingCount) / static_cast<float>(totalBuildingCount);
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(share));
  Platform::Debug::Log(text);
  Push(CustomManagerEvents::OnProgressUpdate, share);
  // With 10 buildings and a finishing share of 0.7, the sixth gives 0.6 and only pushes; the
  // seventh pushes 0.7 first and then asks to finish.
  if (share >= Game::Managers::SettingsManager::GameSettings().GameFinishPercentage) {
    LevelManager::Instance()->levelActor->FinishLevel(true, 0);
  }
}

}  // namespace Game::Actors
