#include "game/economy/PlayerData.hpp"

#include <limits>
#include <string>

#include "framework/EntityDefinitions.hpp"
#include "platform/core/Log.hpp"

namespace {

// One more upgrade of a kind. A counter at the 32-bit limit (only a damaged
// or edited store gets there) stays there: the error is logged and nothing
// is saved, since nothing changed.
bool Raise(std::int32_t& counter, const char* name) {
  if (counter == std::numeric_limits<std::int32_t>::max()) {
    Platform::Debug::LogError(std::string("PlayerData: ") + name + " " + std::to_string(counter) +
                              " is the last the counter holds; it stays there.");
    return false;
  }
  counter += 1;
  return true;
}

}  // namespace

void PlayerData::UpgradePower() {
  if (Raise(powerUpgradeLevel, "powerUpgradeLevel")) Save();
}

void PlayerData::UpgradeWidth() {
  if (Raise(widthUpgradeLevel, "widthUpgradeLevel")) Save();
}

void PlayerData::UpgradeIncome() {
  if (Raise(incomeUpgradeLevel, "incomeUpgradeLevel")) Save();
}

void PlayerData::ResetPlayer() {
  powerUpgradeLevel = 0;
  widthUpgradeLevel = 0;
  incomeUpgradeLevel = 0;
  Save();
}

// The one instantiation of the record's registry and JSON code.
template class Vantorel::ManagerFramework::Entity<PlayerData>;
