#pragma once
// The looks a generated level can have, by name: "day" (clear sky), "haze",
// "dusk", "mist" (sea fog close in) and "night" (a dark level).
#include <optional>
#include <string_view>

#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

class CityLooks {
 public:
  static std::optional<CityLook> Named(std::string_view name);
  // "day, haze, dusk, mist, night"
  static const char* Names();
};

}  // namespace LevelGen
