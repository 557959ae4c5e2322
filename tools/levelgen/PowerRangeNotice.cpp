#include "tools/levelgen/PowerRangeNotice.hpp"

#include <algorithm>

#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/LevelFacts.hpp"

namespace LevelGen {

namespace {

std::string Range(std::int32_t lo, std::int32_t hi) {
  return lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
}

// The smallest larger city of the same recipe (doubling its pieces or
// buildings) that has a building of power `power`, as the option that asks
// for it ("--pieces 3200"); empty when none up to the most a city may have
// does.
std::string BiggerCityWith(CityRecipe recipe, std::int32_t power, const GameSettings& settings) {
  const bool byBuildings = recipe.buildings.has_value();
  const std::int32_t most = byBuildings ? CityGenerator::MaxBuildings : CityGenerator::MaxPieces;
  std::int32_t& size = byBuildings ? *recipe.buildings : recipe.pieces;
  // A larger city may not fit a given ground; the suggestion then drops it.
  recipe.ground.reset();
  while (size < most) {
    size = std::min(most, size * 2);
    const auto result = CityGenerator::Generate(recipe, settings);
    if (!result.level) return {};
    for (const auto& b : result.level->city.buildings) {
      if (b.power == power) {
        return (byBuildings ? "--buildings " : "--pieces ") + std::to_string(size);
      }
    }
  }
  return {};
}

}  // namespace

std::string PowerRangeNotice::Explain(const CityRecipe& recipe, const Content::LevelFile& level,
                                      std::pair<std::int32_t, std::int32_t> asked,
                                      const GameSettings& settings) {
  const LevelFacts facts = LevelFacts::Of(level, settings);
  if (facts.minPower == asked.first && facts.maxPower == asked.second) return {};
  const std::string head =
      "--power " + std::to_string(asked.first) + " " + std::to_string(asked.second) +
      " asked for buildings of power " + Range(asked.first, asked.second) +
      ", but the buildings of this city need " + Range(facts.minPower, facts.maxPower) + ": ";
  if (facts.maxPower == asked.second) {
    return head + "its smallest buildings need more than " + std::to_string(asked.first) +
           "; allow a smaller size class with --sizes";
  }
  // The largest class the mix draws carries the top of the range.
  size_t top = kSizeClassCount;
  for (size_t c = 0; c < kSizeClassCount; ++c) {
    if (recipe.mix[c] > 0 && recipe.powers[c] == asked.second) top = std::min(top, c);
  }
  if (top == kSizeClassCount) {
    return head + "none of the building sizes it draws needs power " +
           std::to_string(asked.second) +
           " (the smallest takes MIN, so one size cannot rise to MAX); allow a larger size "
           "class with --sizes";
  }
  const std::string city = recipe.buildings ? std::to_string(facts.buildings) + " buildings"
                                            : std::to_string(facts.pieces) + " pieces";
  std::string text = head + "power " + std::to_string(asked.second) + " is for " +
                     kSizeClassNames[top] + " buildings, and a city of " + city + " drew none";
  const std::string bigger = BiggerCityWith(recipe, asked.second, settings);
  if (!bigger.empty()) {
    text +=
        "; a bigger city has them (" + bigger + (recipe.ground ? " on a larger ground" : "") + ")";
  }
  return text + ", or draw them more often: give " + kSizeClassNames[top] +
         " more weight or leave smaller classes out with --sizes";
}

}  // namespace LevelGen
