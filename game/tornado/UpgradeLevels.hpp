#pragma once
// The bought Power, Width and Income levels as the tornado reads them, from
// the DataManager's current player record. Before the DataManager has
// started (or in a scene without one) every level reads 0, as a fresh
// player's would.
#include <cstdint>

namespace Game::Helpers {

struct UpgradeLevels {
  std::int32_t power = 0;
  std::int32_t width = 0;
  std::int32_t income = 0;

  static UpgradeLevels Current();
};

}  // namespace Game::Helpers
