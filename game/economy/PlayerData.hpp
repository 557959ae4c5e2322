#pragma once
// PlayerData: how many upgrades of each kind the player bought, persisted as
//   "__ENTITY(PlayerData)#default" =
//       {"powerUpgradeLevel":2,"widthUpgradeLevel":1,"incomeUpgradeLevel":0}
// The key and the member names are kept as they stand: stored progress is
// found by them.
// Every change saves the record at once (the store commits at the end of the
// frame). A counter at the 32-bit limit stays there, with a logged error;
// levels outside 0..the kind's maximum are held there when DataManager loads
// them.
#include <cstdint>

#include "framework/Entity.hpp"
#include "platform/storage/JsonFields.hpp"

class PlayerData : public Vantorel::ManagerFramework::Entity<PlayerData> {
 public:
  std::int32_t powerUpgradeLevel = 0;
  std::int32_t widthUpgradeLevel = 0;
  std::int32_t incomeUpgradeLevel = 0;

  CYCLONE_JSON_FIELDS(PlayerData, powerUpgradeLevel, widthUpgradeLevel, incomeUpgradeLevel)

  void UpgradePower();
  void UpgradeWidth();
  void UpgradeIncome();
  // All three levels back to 0 (the first lesson starts from scratch); the
  // gold is not touched and nothing is announced.
  void ResetPlayer();

 protected:
  bool Init() override { return true; }
};

// Compiled once, in PlayerData.cpp.
extern template class Vantorel::ManagerFramework::Entity<PlayerData>;
