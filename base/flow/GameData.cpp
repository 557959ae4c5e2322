/*
 * Each successful change to the progress record is saved at once.
 */
#include "base/flow/GameData.hpp"

#include <string>

#include "framework/EntityDefinitions.hpp"
#include "platform/core/Log.hpp"

namespace Vantorel::Entities {

void GameData::UpdateLevel(std::int32_t level) {
  Level = level;
  Save();
}

bool GameData::AdvanceLevel() {
  // Tested before the addition, so Level + 1 cannot pass MaxLevel.
  if (Level >= MaxLevel) {
    Platform::Debug::LogError("GameData: Level " + std::to_string(Level) +
                              " is the last the counter holds; it stays there.");
    return false;
  }
  UpdateLevel(Level + 1);
  return true;
}

void GameData::UpdateLastLevelName(std::int32_t maxCount, const std::string& name) {
  LastLevels.push_back(name);
  // With maxCount 2, A and B plus C leaves B and C. The signed cast keeps a negative maxCount from
  // turning into a huge unsigned bound.
  if (static_cast<std::int64_t>(LastLevels.size()) > maxCount) LastLevels.erase(LastLevels.begin());
  Save();
}

}  // namespace Vantorel::Entities

// The one instantiation of the record's registry and JSON code.
template class Vantorel::ManagerFramework::Entity<Vantorel::Entities::GameData>;
