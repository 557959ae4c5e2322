/*
 * Sums up a finished level by walking its buildings once and sorting their powers, then turns the
 * power needed to finish into a Power level. A level without buildings keeps its zero power facts.
 */
#include "tools/levelgen/LevelFacts.hpp"

#include <algorithm>
#include <vector>

namespace LevelGen {

std::int32_t LevelFacts::PowerLevelFor(std::int32_t power, const GameSettings& settings) {
  if (power <= settings.PowerBase || settings.PowerIncreaseByLevel <= 0) return 0;
  // In 64 bits: the power and the tuning may lie anywhere in 32.
  const std::int64_t step = settings.PowerIncreaseByLevel;
  // Rounds up, as a level short of the power does not reach it: with base 10 and step 10, power 25
  // gives (15 + 9) / 10 = 2.
  return static_cast<std::int32_t>((std::int64_t{power} - settings.PowerBase + step - 1) / step);
}

std::int32_t LevelFacts::BreakablePieces(const Content::LevelFile& level, std::int32_t power) {
  std::int32_t n = 0;
  for (const auto& b : level.city.buildings) {
    if (b.power <= power) n += b.PieceCount();
  }
  return n;
}

LevelFacts LevelFacts::Of(const Content::LevelFile& level, const GameSettings& settings) {
  LevelFacts facts;
  std::vector<std::int32_t> powers;
  for (const auto& b : level.city.buildings) {
    powers.push_back(b.power);
    facts.pieces += b.PieceCount();
  }
  facts.buildings = static_cast<std::int32_t>(powers.size());
  if (powers.empty()) return facts;
  std::sort(powers.begin(), powers.end());
  facts.minPower = powers.front();
  facts.maxPower = powers.back();
  // The level completes when destroyed / total >= the share, compared in
  // floats as the progress counter does.
  size_t needed = powers.size();
  for (size_t k = 1; k <= powers.size(); ++k) {
    if (static_cast<float>(k) / static_cast<float>(powers.size()) >=
        settings.GameFinishPercentage) {
      needed = k;
      break;
    }
  }
  // The powers are sorted, so this is the strongest of the weakest `needed`: of 10 buildings at a
  // share of 0.75, k = 8 is the first to pass, so index 7.
  facts.finishPower = powers[needed - 1];
  facts.powerLevelToFinish = PowerLevelFor(facts.finishPower, settings);
  return facts;
}

}  // namespace LevelGen
