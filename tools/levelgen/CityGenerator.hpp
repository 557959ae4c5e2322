#pragma once
// Makes a level's city from a recipe: a grid of square blocks between
// streets, a square at the south edge where the tornado starts (with the
// sell area, the converter and, if asked, the upgrade area), houses in the
// blocks near the square and the larger buildings and towers further out.
//
// The same recipe always gives the same level (the same bytes once written).
// Every city it returns passes CityCheck; a recipe it cannot make (too many
// pieces for the ground, powers the tornado can never reach, buildings too
// large for the blocks, ...) gives an error that says why and what would
// work.
#include <optional>
#include <string>

#include "content/levels/CityCheck.hpp"
#include "content/levels/LevelFile.hpp"
#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

class CityGenerator {
 public:
  // The most pieces a city may have: the frame budget of the piece physics
  // (the game's largest cities, and the benchmark's, have 20,000). A city
  // asked for close to it may end a few pieces short rather than above it.
  // The most buildings (each costs a few objects whatever its pieces), and
  // the largest ground side (metres).
  static constexpr std::int32_t MaxPieces = 20000;
  static constexpr std::int32_t MaxBuildings =
      static_cast<std::int32_t>(Content::CityCheck::kMaxCityBuildings);
  static constexpr float MaxGroundSide = 2000;

  // The street grid's limits, in metres. A block holds the square (the sell
  // area, the converter 14 m in); the tornado starts in the middle of the
  // street along the south wall, which keeps it 3.5 m from the wall.
  static constexpr float MinBlockSize = 16, MaxBlockSize = 120;
  static constexpr float MinStreetWidth = 4, MaxStreetWidth = 60;
  static constexpr float MinWallMargin = 7, MaxWallMargin = 60;
  static constexpr float MinWallHeight = 1, MaxWallHeight = 100;

  struct Result {
    std::optional<Content::LevelFile> level;
    // Why there is no level.
    std::string error;
  };

  static Result Generate(const CityRecipe& recipe, const GameSettings& settings);

  // The ground side (metres) that holds `blocks` blocks in one direction on
  // the recipe's street grid.
  static float GroundSide(const CityRecipe& recipe, int blocks);
};

}  // namespace LevelGen
