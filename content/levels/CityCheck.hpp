#pragma once
// Checks a city as a whole, after its file has been read member by member
// (LevelFile): what makes the level look broken or impossible to play even
// though every single value is of the right kind.
//
//   - two buildings whose footprints overlap;
//   - a building reaching into a boundary wall (past the ground's edge);
//   - the tornado starting inside a building or off the ground;
//   - a sell area not wholly on the ground, a converter off the ground, or
//     bills that would land off the ground;
//   - no building a new tornado (Power level 0) can break: nothing to
//     earn the first upgrade with;
//   - more pieces than kMaxCityPieces in all: the level template builds the
//     buildings in file order up to that budget and leaves the rest out (a
//     file cannot make the game build millions of objects).
//
// Each problem is an error naming the file, the member's path and the
// building ("building 3 at [x, y, z]"); the level is still built and
// played, so a mistake in one city never stops the game.
#include <cstddef>
#include <cstdint>

#include "content/levels/LevelFile.hpp"
#include "content/loading/ContentReport.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class CityCheck {
 public:
  // Pieces one city may stand in all: four times the frame budget's large
  // city of 5,000 standing pieces.
  static constexpr std::int64_t kMaxCityPieces = 20000;

  // How many of the city's buildings, in file order, fit the piece budget.
  static std::size_t BuildingsWithinBudget(const CityLayout& city);

  static void Check(const LevelFile& level, const GameSettings& settings, ContentReport& report);
};

}  // namespace Content
