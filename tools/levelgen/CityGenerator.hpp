#pragma once
// Makes a level's city from a recipe: a grid of square blocks between
// streets, a square at the south edge where the tornado starts (with the
// sell area, the converter and, if asked, the upgrade area), houses in the
// blocks near the square and the larger buildings and towers further out.
//
// The same recipe always gives the same level (the same bytes once written).
// Every city it returns passes CityCheck; a recipe it cannot make (too many
// pieces for the ground, powers the tornado can never reach, ...) gives an
// error that says why and what would work.
#include <optional>
#include <string>

#include "content/levels/LevelFile.hpp"
#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

class CityGenerator {
 public:
  // The street grid, in metres: square blocks with streets between them and
  // along the walls.
  static constexpr int BlockSize = 24;
  static constexpr int StreetWidth = 8;
  // The most pieces a city may have: the frame budget of the piece physics
  // (the game's largest cities, and the benchmark's, have 20,000). A city
  // asked for close to it may end a few pieces short rather than above it.
  // And the largest ground side (metres).
  static constexpr std::int32_t MaxPieces = 20000;
  static constexpr float MaxGroundSide = 2000;

  struct Result {
    std::optional<Content::LevelFile> level;
    // Why there is no level.
    std::string error;
  };

  static Result Generate(const CityRecipe& recipe, const GameSettings& settings);

  // The ground side (metres) that holds `blocks` blocks in one direction.
  static int GroundSide(int blocks) { return blocks * (BlockSize + StreetWidth) + StreetWidth; }
};

}  // namespace LevelGen
