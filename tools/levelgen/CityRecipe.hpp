#pragma once
// What the level generator is asked to make: a seed, a size (the number of
// pieces or of buildings wanted and, if the designer insists, the ground),
// the street grid and walls, the mix of building sizes, the power of each
// size class and the level's look.
//
// Size classes, from the smallest: XSmall, Small (houses, nine to a block),
// Medium, Large (four to a block), XLarge, XXLarge (towers, one to a block).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/camera/Color.hpp"
#include "platform/core/Math.hpp"

namespace LevelGen {

// The six classes a building can have, as the level files name them.
inline constexpr std::array<const char*, 6> kSizeClassNames = {"XSmall", "Small",  "Medium",
                                                               "Large",  "XLarge", "XXLarge"};
inline constexpr size_t kSizeClassCount = kSizeClassNames.size();

// How the level looks: the sky colour, fog and whether it is a night level.
struct CityLook {
  Platform::Color sky{0.55f, 0.78f, 0.95f, 1.0f};
  bool fog = false;
  Platform::Color fogColor{0.7f, 0.78f, 0.86f, 1.0f};
  // Linear fog from here to the far end of the city (the end grows with the
  // city so the far towers fade in as the tornado comes closer).
  float fogStart = 40;
  // Set: exponential fog of this density (per metre) instead of the linear
  // fog.
  std::optional<float> fogDensity;
  bool dark = false;
};

struct CityRecipe {
  std::string name = "Generated";
  // Empty: "_" followed by the name.
  std::string templateName;
  std::uint64_t seed = 1;
  // Pieces wanted; the city has at least this many and less than one more
  // building's worth.
  std::int32_t pieces = 500;
  // Set: the city has exactly this many buildings, and `pieces` is not
  // used.
  std::optional<std::int32_t> buildings;
  // Ground size in metres (x, z); without it the ground is made to fit.
  std::optional<Platform::Vector2> ground;
  // The street grid in metres, each a whole number of half metres: square
  // blocks of blockSize with streets of streetWidth between them, and a
  // street of wallMargin (unset: streetWidth, but at least
  // CityGenerator::MinWallMargin) between the outermost blocks and the
  // walls. The tornado starts in the middle of the south one.
  float blockSize = 24;
  float streetWidth = 8;
  std::optional<float> wallMargin;
  float wallHeight = 3;
  // How often each size class is drawn (a block takes the size of its first
  // draw; its other lots draw within the block's pair of classes).
  std::array<std::int32_t, kSizeClassCount> mix{3, 4, 3, 2, 1, 0};
  // The tornado power each size class needs; bigger classes should need
  // more.
  std::array<std::int32_t, kSizeClassCount> powers{10, 10, 20, 30, 40, 50};
  bool upgradeArea = true;
  bool tutorial = false;
  CityLook look;
};

}  // namespace LevelGen
