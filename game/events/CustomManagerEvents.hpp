#pragma once
// The names of the game's own events (plain C strings, so they pass to
// both std::string and std::string_view parameters). Publishers and subscribers use these
// constants, never the literals, so a typo is a compile error instead of an
// event nobody hears. The base layer's names ("GameStatus_Init", "InitLevel",
// "FinishLevel", the "BtnClick_" names, "ShowCurrency") stay literals in the
// classes that raise and handle them.
//
// Bus and payload of each:
//   LevelManager bus
//     MoneySpawn              [0] int value of the sold brick
//     OnUpgradeTriggerEnter   none (the tornado entered the upgrade area)
//     OnUpgradeTriggerExit    none (it left)
//     SetJoystickData         [0] float vertical, [1] float horizontal
//     OnProgressUpdate        [0] float share of destroyed buildings
//     OnBuildingDestroy       none
//     OnBuildingPartDestroy   reserved; nothing raises it
//   DataManager bus
//     OnWidthUpdate           none (a Width upgrade was bought)
//     OnPowerUpgrade          none (a Power upgrade was bought)
namespace Game::GlobalVariables {

class CustomManagerEvents {
 public:
  static constexpr const char* MoneySpawn = "MoneySpawn";
  static constexpr const char* OnUpgradeTriggerEnter = "OnUpgradeTriggerEnter";
  static constexpr const char* OnUpgradeTriggerExit = "OnUpgradeTriggerExit";
  static constexpr const char* SetJoystickData = "SetJoystickData";
  // "Update", not "Upgrade": the event name is kept as it stands.
  static constexpr const char* OnWidthUpdate = "OnWidthUpdate";
  static constexpr const char* OnPowerUpgrade = "OnPowerUpgrade";
  static constexpr const char* OnProgressUpdate = "OnProgressUpdate";
  static constexpr const char* OnBuildingDestroy = "OnBuildingDestroy";
  static constexpr const char* OnBuildingPartDestroy = "OnBuildingPartDestroy";
};

}  // namespace Game::GlobalVariables
