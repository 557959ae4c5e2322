#pragma once
// The command line of cyclone-levelgen read into a recipe: every option
// checked on its own (a bad value is a UsageError naming the option), then
// the ones that override others applied in a fixed order, whatever order
// they were given in: --sizes over --mix, the fog and colour options over
// --look, and the power range spread over the size classes the city draws.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

struct UsageError {
  std::string message;
};

struct LevelGenOptions {
  CityRecipe recipe;
  // The power range given with --power (the recipe's powers are spread from
  // it, or from the default 10 to 50).
  std::optional<std::pair<std::int32_t, std::int32_t>> power;
  std::string out = "-";
  std::string campaign;
  bool help = false;

  // Throws UsageError.
  static LevelGenOptions Parse(const std::vector<std::string>& arguments);

  // The houses (XSmall, Small) at MIN, the larger classes the mix draws in
  // even steps of the Power tier up to MAX for the largest; with no houses
  // in the mix its smallest class takes MIN. Classes the mix leaves out take
  // the power of the class below, so power never falls with size.
  static std::array<std::int32_t, kSizeClassCount> SpreadPowers(
      std::int32_t min, std::int32_t max, const std::array<std::int32_t, kSizeClassCount>& mix,
      const GameSettings& settings);
};

}  // namespace LevelGen
