#pragma once
// DataManager: owns the player's upgrade levels and gold while the game runs.
//
// Before its first frame it finds or makes the "default" PlayerData and
// CurrencyData, loads them from the preference store and raises the gold to
// defaultCurrencyAmount if it is below (in memory only: the store keeps the
// lower value until the next gold change). Loaded upgrade levels are held
// to 0..their kind's ...MaxLevel, with a logged error for each one moved.
// Gold changes go through it and are announced on its bus as
// "ShowCurrency" [gold]; Power and Width purchases as "OnPowerUpgrade" and
// "OnWidthUpdate". Every "GameStatus_Init" is answered with "ShowCurrency",
// which fills the HUD's gold label.
//
// Readers take the records through PlayerData() and CurrencyData() when
// they need them; nobody keeps copies.
#include <cstdint>
#include <memory>

#include "framework/Manager.hpp"
#include "game/economy/CurrencyData.hpp"
#include "game/economy/PlayerData.hpp"

namespace Game::Managers {

class DataManager : public Vantorel::ManagerFramework::Manager<DataManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  // The gold floor applied at start.
  std::int32_t defaultCurrencyAmount = 0;

  // Null before the manager's first frame.
  Assets::_Game_::Scripts::Entities::CurrencyData* CurrencyData() const {
    return currencyData_.get();
  }
  ::PlayerData* PlayerData() const { return playerData_.get(); }

  void AddCurrency(std::int32_t amount);
  // "Substract" is the spelling every caller uses: kept as it stands.
  void SubstractCurrency(std::int32_t amount);
  void PowerUpgrade();
  void WidthUpgrade();
  // Raises no event: nothing visible changes with the income level.
  void IncomeUpgrade();

 protected:
  void MB_Start() override;
  void MB_Listen(bool status) override;

 private:
  void OnGameInit(Arguments& payload);
  // Holds each loaded upgrade level to 0..its kind's maximum.
  void HoldLevels();
  void PublishGold();

  std::shared_ptr<Assets::_Game_::Scripts::Entities::CurrencyData> currencyData_;
  std::shared_ptr<::PlayerData> playerData_;
};

}  // namespace Game::Managers
