#pragma once
// When a city cannot have the power range a designer asked for (too small a
// city to draw the largest class, or no class the mix draws carries the top
// of the range), the warning that says what was asked, what the city gives
// and how to get the rest: a bigger city (found by generating larger ones
// with the same recipe) or another choice of size classes.
#include <cstdint>
#include <string>
#include <utility>

#include "content/levels/LevelFile.hpp"
#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

class PowerRangeNotice {
 public:
  // Empty when the level's buildings run from `asked.first` to
  // `asked.second`.
  static std::string Explain(const CityRecipe& recipe, const Content::LevelFile& level,
                             std::pair<std::int32_t, std::int32_t> asked,
                             const GameSettings& settings);
};

}  // namespace LevelGen
