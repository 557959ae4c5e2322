/*
 * Translates manager events into scorekeeper calls, in the order new level, start, bricks and
 * frame updates, finish. Without an output stream the scorekeeper is left alone, but level ends
 * are still counted and flagged.
 */
#include "app/LevelWatch.hpp"

#include "base/flow/GameManager.hpp"
#include "game/events/CustomManagerEvents.hpp"

namespace App {

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

// Both values of status go through the same event and handler pairs, so an event added here is
// covered both ways. A manager that does not exist is passed over.
void LevelWatch::MB_Listen(bool status) {
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, "InitLevel",
                          Subscription<LevelManager>(this, &LevelWatch::InitLevel));
    levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                          Subscription<LevelManager>(this, &LevelWatch::BrickLanded));
  }
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &LevelWatch::GameStart));
    game->SetSubscribed(status, "GameStatus_GameOver",
                        Subscription<GameManager>(this, &LevelWatch::GameOver));
  }
}

void LevelWatch::MB_Start() {
  // Copied once, so out and speaker must be set before this runs.
  scorekeeper_.out = out;
  scorekeeper_.speaker = speaker;
}

void LevelWatch::MB_Update() {
  if (out) scorekeeper_.Update(world());
}

void LevelWatch::InitLevel(Arguments& args) {
  const auto* level = args.Get<const Vantorel::Helpers::Level*>(0);
  if (out) scorekeeper_.NewLevel(level ? level->name() : "");
}

void LevelWatch::GameStart(Arguments&) {
  if (out) scorekeeper_.Start(world());
}

void LevelWatch::GameOver(Arguments&) {
  ++levelsEnded_;
  // Stays set until TakeLevelEnd clears it; two ends before that call read as one, though the
  // counter has both.
  levelEnded_ = true;
  if (out) scorekeeper_.Finish(world());
}

void LevelWatch::BrickLanded(Arguments&) {
  if (out) scorekeeper_.BrickSold();
}

}  // namespace App
