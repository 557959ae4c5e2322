#include "game/levels/GameLevelActor.hpp"

#include "base/levels/LevelManager.hpp"
#include "game/economy/DataManager.hpp"
#include "platform/core/Log.hpp"

namespace Game::Actors {

void GameLevelActor::InitLevel() {
  const Vantorel::Managers::LevelManager* levels = Manager();
  if (!levels || !levels->levelData) return;
  // The template's own name, not the level asset's.
  if (levels->levelData->prefab_Level.name() != "_Level 1") return;
  // The log line is kept as it stands: log readers look for it.
  Platform::Debug::Log("YO ARE HERE");
  if (Managers::DataManager* data = Managers::DataManager::Instance()) {
    if (::PlayerData* player = data->PlayerData()) player->ResetPlayer();
  }
}

}  // namespace Game::Actors
