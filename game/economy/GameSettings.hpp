#pragma once
// The tuning record of the economy and the tornado's growth, authored with
// the levels (content/data/settings/GameSettings.json) and reached through
// SettingsManager::GameSettings().
//
// How the numbers are used (P, W, I are the bought Power, Width and Income
// levels; integer arithmetic unless said otherwise):
//   tornado power   = PowerBase + P * PowerIncreaseByLevel
//                     (a building breaks when its power is not above this)
//   tornado width   = WidthIncreaseByLevel * (WidthBase + W + P * P)
//   income          = IncomeIncreaseByLevel * (I + 1), paid per 30 pieces
//   speed factor    = 1 + PlayerSpeedMultiplier * P (float)
//   level complete  when destroyed / total buildings >= GameFinishPercentage
//   price step      = ...UpgradeBaseCost + trunc(...UpgradeCostByLevel * level)
//   an upgrade is complete when its level reaches its ...MaxLevel (stored
//   levels are held to [0, ...MaxLevel] when they are loaded).
// The record itself holds no defaults worth playing with: every value comes
// from the content, and a zeroed record is what "nothing loaded" looks like.
#include <cstdint>

#include "game/economy/SaturatingInt.hpp"

class GameSettings {
 public:
  std::int32_t PowerBase = 0;
  std::int32_t WidthBase = 0;
  std::int32_t PowerMaxLevel = 0;
  std::int32_t WidthMaxLevel = 0;
  std::int32_t IncomeMaxLevel = 0;
  std::int32_t PowerIncreaseByLevel = 0;
  std::int32_t WidthIncreaseByLevel = 0;
  std::int32_t IncomeIncreaseByLevel = 0;
  float PowerUpgradeCostByLevel = 0;
  float WidthUpgradeCostByLevel = 0;
  float IncomeUpgradeCostByLevel = 0;
  std::int32_t PowerUpgradeBaseCost = 0;
  std::int32_t WidthUpgradeBaseCost = 0;
  std::int32_t IncomeUpgradeBaseCost = 0;
  // A fraction in [0, 1], compared with destroyed / total buildings.
  float GameFinishPercentage = 0;
  // Speed-multiplier gain per Power level.
  float PlayerSpeedMultiplier = 0;
  // Kept with the record for the trail effect; nothing reads it yet.
  float TrailSpeed = 0;
};

namespace Game::Helpers {

// The tornado's power at a Power level: PowerBase + level x
// PowerIncreaseByLevel, held at the 32-bit edge (both are outside data).
constexpr std::int32_t PowerAtLevel(const ::GameSettings& s, std::int32_t level) {
  return SaturatingAdd(s.PowerBase, SaturatingMultiply(level, s.PowerIncreaseByLevel));
}

}  // namespace Game::Helpers
