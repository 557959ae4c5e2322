#include "game/economy/DataManager.hpp"

#include "base/flow/GameManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/Log.hpp"

namespace Game::Managers {

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Priority;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;

namespace {

// The registered "default" record of the class, or a new one registered now;
// a failed registration is reported and the unregistered record used (it is
// then neither loaded nor saved).
template <class T>
std::shared_ptr<T> FindOrRegister(const char* failure) {
  std::shared_ptr<T> record = T::Get("default");
  if (record) return record;
  record = T::Create();
  if (!record->Register("default")) Platform::Debug::LogError(failure);
  return record;
}

}  // namespace

void DataManager::MB_Listen(bool status) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const Subscription<GameManager> handler(this, &DataManager::OnGameInit);
  if (status) {
    game->Subscribe("GameStatus_Init", handler, Priority::Medium);
  } else {
    game->Unsubscribe("GameStatus_Init", handler, Priority::Medium);
  }
}

void DataManager::MB_Start() {
  currencyData_ = FindOrRegister<Assets::_Game_::Scripts::Entities::CurrencyData>(
      "Currency Data Entity register error!");
  playerData_ = FindOrRegister<::PlayerData>("Player Data Entity register error!");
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
