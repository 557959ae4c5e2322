#include "game/economy/DataManager.hpp"

#include "base/flow/GameManager.hpp"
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

void DataManager::MB_Start() {
  currencyData_ = Assets::_Game_::Scripts::Entities::CurrencyData::GetOrRegister(
      "default", "Currency Data Entity register error!");
  playerData_ = ::PlayerData::GetOrRegister("default", "Player Data Entity register error!");
  playerData_->Load();
  currencyData_->Load();
  if (currencyData_->Gold < defaultCurrencyAmount) currencyData_->Gold = defaultCurrencyAmount;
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
