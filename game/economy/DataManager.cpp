#include "game/economy/DataManager.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/flow/GameManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/Log.hpp"

namespace Game::Managers {

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;

void DataManager::MB_Listen(bool status) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  game->SetSubscribed(status, "GameStatus_Init",
                      Subscription<GameManager>(this, &DataManager::OnGameInit));
}

namespace {

// A stored upgrade level is outside data: below 0 (a damaged or edited
// store) it counts as 0, past the kind's maximum (beyond the price table and
// the sizes the levels are made for) as the maximum, like the stored level
// counter. The fix is made in memory; the store follows with the next change.
void HoldLevel(std::int32_t& level, std::int32_t maxLevel, const char* name) {
  const std::int32_t held = std::clamp(level, 0, std::max(maxLevel, 0));
  if (held == level) return;
  Platform::Debug::LogError("PlayerData: the stored " + std::string(name) + " " +
                            std::to_string(level) + " is outside 0.." +
                            std::to_string(std::max(maxLevel, 0)) + "; playing with " +
                            std::to_string(held) + ".");
  level = held;
}

}  // namespace

void DataManager::MB_Start() {
  // The two register error lines are log lines kept as they stand.
  currencyData_ = Assets::_Game_::Scripts::Entities::CurrencyData::GetOrRegister(
      "default", "Currency Data Entity register error!");
  playerData_ = ::PlayerData::GetOrRegister("default", "Player Data Entity register error!");
  playerData_->Load();
  HoldLevels();
  currencyData_->Load();
  if (currencyData_->Gold < defaultCurrencyAmount) currencyData_->Gold = defaultCurrencyAmount;
}

void DataManager::HoldLevels() {
  ::PlayerData& player = *playerData_;
  // Without tuning (no SettingsManager, or no record yet) there is no
  // maximum to hold to; only a negative level is refused.
  const SettingsManager* settings = SettingsManager::Instance();
  const ::GameSettings* tuning = settings ? settings->gameSettings.get() : nullptr;
  const std::int32_t none = std::numeric_limits<std::int32_t>::max();
  HoldLevel(player.powerUpgradeLevel, tuning ? tuning->PowerMaxLevel : none, "powerUpgradeLevel");
  HoldLevel(player.widthUpgradeLevel, tuning ? tuning->WidthMaxLevel : none, "widthUpgradeLevel");
  HoldLevel(player.incomeUpgradeLevel, tuning ? tuning->IncomeMaxLevel : none,
            "incomeUpgradeLevel");
}

void DataManager::OnGameInit(Arguments&) {
  PublishGold();
}

void DataManager::PublishGold() {
  Publish("ShowCurrency", currencyData_->Gold);
}

void DataManager::AddCurrency(std::int32_t amount) {
  currencyData_->AddCurrency(amount);
  PublishGold();
}

void DataManager::SubstractCurrency(std::int32_t amount) {
  currencyData_->SubstractCurrency(amount);
  PublishGold();
}

void DataManager::PowerUpgrade() {
  playerData_->UpgradePower();
  Publish(CustomManagerEvents::OnPowerUpgrade);
}

void DataManager::WidthUpgrade() {
  playerData_->UpgradeWidth();
  Publish(CustomManagerEvents::OnWidthUpdate);
}

void DataManager::IncomeUpgrade() {
  playerData_->UpgradeIncome();
}

}  // namespace Game::Managers
