/*
 * Reads the bought upgrade levels from the player's record at each call, falling back to a default
 * UpgradeLevels without a DataManager or record.
 */
#include "game/tornado/UpgradeLevels.hpp"

#include "game/economy/DataManager.hpp"

namespace Game::Helpers {

UpgradeLevels UpgradeLevels::Current() {
  const auto* data = Game::Managers::DataManager::Instance();
  const ::PlayerData* player = data ? data->PlayerData() : nullptr;
  if (!player) return {};
  return {player->powerUpgradeLevel, player->widthUpgradeLevel, player->incomeUpgradeLevel};
}

}  // namespace Game::Helpers
