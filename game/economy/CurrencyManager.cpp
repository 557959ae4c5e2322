/*
 * Loads the gold record at start, applies a floor to it and passes gold changes on. The game-start
 * handler and both gold calls use the record that MB_Start obtains, so they depend on it having
 * run.
 */
#include "game/economy/CurrencyManager.hpp"

#include "base/flow/GameManager.hpp"
#include "platform/core/Log.hpp"

namespace Game::Managers {

using Assets::_Game_::Scripts::Entities::CurrencyData;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;

void CurrencyManager::MB_Listen(bool status) {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  game->SetSubscribed(status, "GameStatus_Init",
                      Subscription<GameManager>(this, &CurrencyManager::OnGameInit));
}

void CurrencyManager::MB_Start() {
  // The register error line is a log line kept as it stands.
  currencyData_ = CurrencyData::GetOrRegister("default", "Currency Data Entity register error!");
  currencyData_->Load();
  // Must follow Load, which would overwrite the raised amount. With a floor of 200 and a stored
  // 150 the player has 200, while the store keeps 150 until a gold change saves.
  if (currencyData_->Gold < defaultCurrencyAmount) currencyData_->Gold = defaultCurrencyAmount;
}

void CurrencyManager::OnGameInit(Arguments&) {
  Publish("ShowCurrency", currencyData_->Gold);
}

void CurrencyManager::AddCurrency(std::int32_t amount) {
  currencyData_->AddCurrency(amount);
}

void CurrencyManager::SubstractCurrency(std::int32_t amount) {
  currencyData_->SubstractCurrency(amount);
}

}  // namespace Game::Managers
