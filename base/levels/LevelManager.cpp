/*
 * Runs a level from choice to removal, driven by events on the GameManager bus and on its own.
 * GameStatus_Init sets levelData and levelActor, which later handlers depend on: FinishLevel takes
 * the name to remember from levelData, and GameStatus_Restart destroys the object behind
 * levelActor. The random choice avoids the names held in the game data, which is the list that
 * FinishLevel adds to.
 */
#include "base/levels/LevelManager.hpp"

#include <algorithm>

#include "base/flow/GameData.hpp"
#include "base/flow/GameManager.hpp"
#include "base/levels/LevelActor.hpp"
#include "base/levels/LevelChoice.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"

namespace Vantorel::Managers {

using ManagerFramework::Subscription;

namespace {

std::vector<std::string> NamesOf(const LevelManager::LevelList& list) {
  std::vector<std::string> names;
  names.reserve(list.size());
  // A null level still takes a slot, so that positions in the names match positions in the list.
  for (const auto& level : list) names.push_back(level ? level->name() : std::string());
  return names;
}

}  // namespace

void LevelManager::MB_Listen(bool status) {
  auto subscribe = [status](auto& bus, const char* event, const auto& subscription) {
    bus.SetSubscribed(status, event, subscription);
  };
  subscribe(*this, "FinishLevel", Subscription<LevelManager>(this, &LevelManager::FinishLevel));
  // "FinishLevel" travels on this manager's own bus and is handled regardless; the three game
  // events are skipped when there is no GameManager instance. The same status flag serves for
  // subscribing and unsubscribing, so both paths cover the same handlers.
  if (GameManager* game = GameManager::Instance()) {
    subscribe(*game, "GameStatus_Init",
              Subscription<GameManager>(this, &LevelManager::GameStatus_Init));
    subscribe(*game, "GameStatus_GameOver",
              Subscription<GameManager>(this, &LevelManager::GameStatus_GameOver));
    subscribe(*game, "GameStatus_Restart",
              Subscription<GameManager>(this, &LevelManager::GameStatus_Restart));
  }
}

void LevelManager::GameStatus_Init(Arguments& payload) {
  const auto* gameData = payload.Get<const Entities::GameData*>(0);
  // Without game data the choice falls back to index 0 with nothing excluded.
  levelData =
      LoadLevelData(gameData ? gameData->Level : 0, gameData ? &gameData->LastLevels : nullptr);
  if (!levelData) {
    // The error line is kept as it stands: tools and logs look for it.
    Platform::Debug::LogError(
        "You need to assign at least 1 level to 'Ordered Levels' or 'Random Levels' list!");
    return;
  }
  Platform::GameObject* root = levelData->InitializeLevel();
  Actors::LevelActor* actor = root ? root->Get<Actors::LevelActor>() : nullptr;
  if (!actor) {
    // Invalid level data: the level cannot be initialised or finished.
    Platform::Debug::LogError(
        "Level \"" + Platform::PrintableText(levelData->name()) +
        "\" has no template with a LevelActor on its root; it is not played.");
    // levelActor never points at this root, so GameStatus_Restart could not remove it later.
    // Clearing levelData as well keeps FinishLevel from recording the name of a level that was not
    // played.
    if (root) world().Destroy(*root);
    levelData = nullptr;
    return;
  }
  // Set before InitLevel runs, so code reached from there already finds the actor. The fog and the
  // "InitLevel" event follow, which means subscribers see a level that is initialised and has its
  // fog applied.
  levelActor = actor;
  actor->InitLevel();
  SetupFog();
  // The asset itself, not the shared pointer holding it.
  Publish("InitLevel", levelData.get());
}

void LevelManager::GameStatus_GameOver(Arguments& payload) {
  levelFailed = !payload.Get<bool>(0);
}

void LevelManager::GameStatus_Restart(Arguments&) {
  // The object lives on until the end of the frame, but the reference is dropped at once so that
  // nobody picks up the old actor in between.
  if (Actors::LevelActor* actor = levelActor.Get()) world().Destroy(actor->gameObject());
  levelActor = nullptr;
}

void LevelManager::FinishLevel(Arguments& payload) {
  // A lost level leaves the remembered names untouched, so it is not excluded when the same index
  // is chosen again.
  if (!payload.Get<bool>(0)) return;
  int bound = 0;
  if (!Helpers::LevelChoice::MemoryBound(static_cast<int>(orderedLevels.size()),
                                         static_cast<int>(randomLevels.size()), bound)) {
    return;
  }
  GameManager* game = GameManager::Instance();
  Entities::GameData* gameData = game ? game->gameData() : nullptr;
  // A finish without a chosen level (the debugging operations before any
  // level was built) has no name to remember.
  if (!gameData || !levelData) return;
  // The name is recorded whichever list the level came from; only the bound depends on the list
  // sizes.
  gameData->UpdateLastLevelName(bound, levelData->name());
}

std::shared_ptr<Helpers::Level> LevelManager::LoadLevelData(
    std::int32_t index, const std::vector<std::string>* previousLevelNames) {
  using Helpers::LevelSource;
  // Stored as passed, before Choose treats a negative value as 0.
  levelIndex = index;
  const Helpers::LevelPick pick = Helpers::LevelChoice::Choose(
      index, static_cast<int>(tutorialLevels.size()), static_cast<int>(orderedLevels.size()),
      NamesOf(randomLevels), previousLevelNames);
  switch (pick.source) {
    case LevelSource::Tutorial:
      return tutorialLevels[static_cast<size_t>(pick.position)];
    case LevelSource::Ordered:
      return orderedLevels[static_cast<size_t>(pick.position)];
    case LevelSource::Random: {
      // Only pick.source is used in this case. The filter and the draw are repeated on the level
      // pointers, and they reach the level that pick.position names because the names, exclusions
      // and seed are the same.
      LevelList filtered = FilterRandomizedLevelList(randomLevels, previousLevelNames);
      if (filtered.empty()) {
        // More names remembered than the lists allow (the lists changed
        // since they were saved, or levels share a name): a recent level
        // again is better than none.
        Platform::Debug::LogWarning(
            "Every random level was completed recently; choosing among all of them.");
        filtered = randomLevels;
      }
      // The clamp has to match the one in LevelChoice::Choose: a negative seed acts as its
      // absolute value, so -3 would otherwise draw as 3 instead of 0.
      const int k = Helpers::LevelChoice::RandomPosition(std::max<std::int32_t>(index, 0),
                                                         static_cast<int>(filtered.size()));
      return filtered[static_cast<size_t>(k)];
    }
    case LevelSource::None:
      break;
  }
  return nullptr;
}

std::shared_ptr<Helpers::Level> LevelManager::LoadLevelData(std::int32_t index) {
  return LoadLevelData(index, nullptr);
}

LevelManager::LevelList LevelManager::FilterRandomizedLevelList(
    const LevelList& list, const std::vector<std::string>* excludeNames) {
  if (!excludeNames) return list;
  LevelList kept;
  for (int position : Helpers::LevelChoice::KeptPositions(NamesOf(list), excludeNames)) {
    kept.push_back(list[static_cast<size_t>(position)]);
  }
  return kept;
}

// Dereferences levelData without a test, so it may only run once GameStatus_Init has accepted a
// level.
void LevelManager::SetupFog() {
  Platform::RenderSettings& render = Platform::RenderSettings::Of(world());
  // Called for levels without fog too, since that switches off the fog left by the previous level.
  render.SetFog(levelData->useFog);
  if (!levelData->useFog) return;
  const Models::FogSettings& fog = levelData->fogSettings;
  render.SetFogMode(fog.fogMode);
  render.SetFogColor(fog.fogColor);
  // Only the values that the mode uses are written; the others keep what an earlier level set.
  switch (fog.fogMode) {
    case Platform::FogMode::Linear:
      render.SetFogStartDistance(fog.fogStartDistance);
      render.SetFogEndDistance(fog.fogEndDistance);
      break;
    case Platform::FogMode::Exponential:
    case Platform::FogMode::ExponentialSquared:
      render.SetFogDensity(fog.fogDensity);
      break;
    default:
      break;
  }
}

void LevelManager::Debug_LevelComplete() {
  // Published rather than calling the handler directly, so other subscribers to "FinishLevel"
  // receive it as well.
  Publish("FinishLevel", true);
}

void LevelManager::Debug_LevelFailed() {
  Publish("FinishLevel", false);
}

}  // namespace Vantorel::Managers
