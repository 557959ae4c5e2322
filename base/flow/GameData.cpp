#include "base/flow/GameData.hpp"

namespace Vantorel::Entities {

void GameData::UpdateLevel(std::int32_t level) {
  Level = level;
  Save();
}

void GameData::UpdateLastLevelName(std::int32_t maxCount, const std::string& name) {
  LastLevels.push_back(name);
  if (static_cast<std::int64_t>(LastLevels.size()) > maxCount) LastLevels.erase(LastLevels.begin());
  Save();
}

}  // namespace Vantorel::Entities
