#pragma once
// Checks a city as a whole, beyond what the level reader (LevelFile) can see
// in one member at a time: what makes a level look broken or impossible to
// play even though every single value is of the right kind.
//
//   - more pieces than kMaxCityPieces in all, or more buildings than
//     kMaxCityBuildings: the level template builds the buildings in file
//     order up to those budgets and leaves the rest out (a file cannot make
//     the game build millions of objects);
//   - a building reaching past the ground's edge into a boundary wall (the
//     walls stand just outside the ground), or two buildings whose
//     footprints overlap (touching is fine: a row may share wall lines);
//   - the tornado starting off the ground, inside a building or closer to
//     one than StartClearance;
//   - a converter off the ground, closer to a building than
//     ConverterClearance, or turned so that its bills would land off the
//     ground;
//   - a sell area or an upgrade area not wholly on the ground or on a
//     building, or the two areas on each other;
//   - no building at all, no building a new tornado (Power level 0) can
//     break (nothing to earn the first upgrade with), or a building stronger
//     than the tornado's highest Power level (it can never be broken).
//
// Each problem names the member's path in the level file and the building
// ("building 3 at [x, y, z]"). At load (Check) each is an error of the
// level's file in the content report, and the level is still built and
// played, so a mistake in one city never stops the game; the level
// generator refuses to write a city with any problem (Problems).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/levels/CityLayout.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/loading/ContentReport.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class CityCheck {
 public:
  // Pieces one city may stand in all: four times the frame budget's large
  // city of 5,000 standing pieces.
  static constexpr std::int64_t kMaxCityPieces = 20000;
  // Buildings one city may have: each is a few objects and a trigger of its
  // own whatever its pieces, so 20,000 one-piece buildings would cost a
  // frame what the piece budget never does. The generator's 20,000-piece
  // city has 784.
  static constexpr std::size_t kMaxCityBuildings = 1000;
  // Overlapping pairs named at most; past them one problem says there are
  // more (a file of buildings heaped on each other cannot flood the report).
  static constexpr std::size_t kMaxOverlapsNamed = 50;
  // Free ground the tornado needs around its start point, in metres.
  static constexpr float StartClearance = 2.0f;
  // Free ground around the converter's position, in metres.
  static constexpr float ConverterClearance = 1.0f;

  struct Problem {
    std::string path;  // JSON pointer of the member, e.g. "/city/buildings/3"
    std::string message;

    std::string Text() const { return path + ": " + message; }
  };

  // How many of the city's buildings, in file order, fit the piece and
  // building budgets.
  static std::size_t BuildingsWithinBudget(const CityLayout& city);

  // Every problem of the city; empty when it is fine.
  static std::vector<Problem> Problems(const CityLayout& city, const GameSettings& settings);

  // Reports each problem as an error of the level's file.
  static void Check(const LevelFile& level, const GameSettings& settings, ContentReport& report);
};

}  // namespace Content
