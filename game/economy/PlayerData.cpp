#include "game/economy/PlayerData.hpp"

void PlayerData::UpgradePower() {
  powerUpgradeLevel += 1;
  Save();
}

void PlayerData::UpgradeWidth() {
  widthUpgradeLevel += 1;
  Save();
}

void PlayerData::UpgradeIncome() {
  incomeUpgradeLevel += 1;
  Save();
}

void PlayerData::ResetPlayer() {
  powerUpgradeLevel = 0;
  widthUpgradeLevel = 0;
  incomeUpgradeLevel = 0;
  Save();
}
