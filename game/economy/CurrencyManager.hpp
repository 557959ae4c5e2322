#pragma once
// CurrencyManager: a currency-only manager with DataManager's start-up
// logic (find or make the "default" CurrencyData, load it, apply its own
// floor). It answers "GameStatus_Init" with "ShowCurrency" on its own bus,
// which nothing listens to; the game calls DataManager instead. When both
// are in the scene they share the one registered CurrencyData.
#include <cstdint>
#include <memory>

#include "framework/Manager.hpp"
#include "game/economy/CurrencyData.hpp"

namespace Game::Managers {

class CurrencyManager : public Vantorel::ManagerFramework::Manager<CurrencyManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  std::int32_t defaultCurrencyAmount = 0;

  Assets::_Game_::Scripts::Entities::CurrencyData* CurrencyData() const {
    return currencyData_.get();
  }

  // Forward to the record; announce nothing.
  void AddCurrency(std::int32_t amount);
  // "Substract" is the spelling every caller uses: kept as it stands.
  void SubstractCurrency(std::int32_t amount);

 protected:
  void MB_Start() override;
  void MB_Listen(bool status) override;

 private:
  void OnGameInit(Arguments& payload);

  std::shared_ptr<Assets::_Game_::Scripts::Entities::CurrencyData> currencyData_;
};

}  // namespace Game::Managers
