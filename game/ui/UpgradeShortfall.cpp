/*
 * Works out each frame how much gold each upgrade still lacks and shows or hides its tag to match.
 * Missing combines the panel's price, the player's level and the current gold into one number,
 * where 0 means no tag. LateUpdate uses the Kind value as the index into tags and labels, so the
 * enum and both arrays must keep the same order.
 */
#include "game/ui/UpgradeShortfall.hpp"

#include <string>

#include "game/economy/CurrencyData.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/GameSettings.hpp"
#include "game/economy/PlayerData.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

using Game::Managers::DataManager;

std::int32_t UpgradeShortfall::Missing(Kind kind) const {
  const DataManager* data = DataManager::Instance();
  // With no panel or data there is nothing to compare, so the tags are hidden.
  if (!panel || !data || !data->PlayerData() || !data->CurrencyData()) return 0;
  const ::PlayerData& player = *data->PlayerData();
  const GameSettings& s = Game::Managers::SettingsManager::GameSettings();
  std::int32_t price = 0;
  bool complete = false;
  switch (kind) {
    case Power:
      price = panel->powerUpgradeCost;
      complete = player.powerUpgradeLevel == s.PowerMaxLevel;
      break;
    case Width:
      price = panel->widthUpgradeCost;
      complete = player.widthUpgradeLevel == s.WidthMaxLevel;
      break;
    case Income:
      price = panel->incomeUpgradeCost;
      complete = player.incomeUpgradeLevel == s.IncomeMaxLevel;
      break;
  }
  // A price of 500 with 380 gold gives 120. The 64-bit subtraction keeps extreme values from
  // wrapping before the clamp below.
  const std::int64_t missing =
      static_cast<std::int64_t>(price) - static_cast<std::int64_t>(data->CurrencyData()->Gold);
  if (complete || missing <= 0) return 0;
  return missing > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(missing);
}

void UpgradeShortfall::LateUpdate() {
  for (int k = 0; k < 3; ++k) {
    const std::int32_t missing = Missing(static_cast<Kind>(k));
    if (tags[k]) tags[k]->SetActive(missing > 0);
    if (missing > 0 && labels[k]) {
      std::string text = "NEED " + std::to_string(missing);
      // Leaves the label alone while the amount stays the same.
      if (labels[k]->text() != text) labels[k]->SetText(std::move(text));
    }
  }
}
