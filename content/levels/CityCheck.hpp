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
//     earn the first upgrade with.
//
// Each problem is an error naming the file, the member's path and the
// building ("building 3 at [x, y, z]"); the level is still built and
// played, so a mistake in one city never stops the game.
#include "content/levels/LevelFile.hpp"
#include "content/loading/ContentReport.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class CityCheck {
 public:
  static void Check(const LevelFile& level, const GameSettings& settings, ContentReport& report);
};

}  // namespace Content
