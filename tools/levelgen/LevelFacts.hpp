#pragma once
// What a player meets in a level, in numbers: buildings, pieces, the range
// of building powers and the power (and Power level) the tornado needs to
// finish it, that is to break the share of buildings that completes it.
#include <cstdint>

#include "content/levels/LevelFile.hpp"
#include "game/economy/GameSettings.hpp"

namespace LevelGen {

struct LevelFacts {
  std::int32_t buildings = 0;
  std::int32_t pieces = 0;
  std::int32_t minPower = 0;
  std::int32_t maxPower = 0;
  // The power of the strongest building among the weakest ones that
  // complete the level (GameFinishPercentage of all buildings).
  std::int32_t finishPower = 0;
  // The lowest Power level whose tornado power reaches finishPower.
  std::int32_t powerLevelToFinish = 0;

  static LevelFacts Of(const Content::LevelFile& level, const GameSettings& settings);
  // Buildings and pieces the tornado can break with this power.
  static std::int32_t BreakablePieces(const Content::LevelFile& level, std::int32_t power);
  // The lowest Power level whose tornado power reaches `power`.
  static std::int32_t PowerLevelFor(std::int32_t power, const GameSettings& settings);
};

}  // namespace LevelGen
