/*
 * Maps a level index to a list and a position by testing the tutorial, ordered and random ranges
 * in turn, so each test relies on the earlier ones having failed. The random case reduces the
 * names to their positions, draws among those and translates the draw back to the full list.
 * Nothing is stored between calls, so equal arguments give equal picks.
 */
#include "base/levels/LevelChoice.hpp"

#include <algorithm>

#include "base/levels/SubtractiveRandom.hpp"

namespace Vantorel::Helpers {

LevelPick LevelChoice::Choose(std::int32_t index, int tutorialCount, int orderedCount,
                              const std::vector<std::string>& randomNames,
                              const std::vector<std::string>* previousLevelNames) {
  // A negative index never comes from the game (the counter starts at 0 and
  // only grows), but stored data can say anything: treat it as the first.
  const std::int64_t i = std::max<std::int32_t>(index, 0);
  // Widened to 64 bits so that t + o cannot overflow.
  const std::int64_t t = tutorialCount;
  const std::int64_t o = orderedCount;
  if (i < t) return {LevelSource::Tutorial, static_cast<int>(i), false};
  if (i < t + o) return {LevelSource::Ordered, static_cast<int>(i - t), false};
  if (!randomNames.empty()) {
    std::vector<int> kept = KeptPositions(randomNames, previousLevelNames);
    const bool ignored = kept.empty();
    if (ignored) kept = KeptPositions(randomNames, nullptr);
    // The draw is a position in kept, not in the random list. With index 0 and kept {0, 2, 3}, the
    // sample 0.726 times 3 truncates to 2, which gives list position 3.
    const int k = RandomPosition(static_cast<std::int32_t>(i), static_cast<int>(kept.size()));
    return {LevelSource::Random, kept[static_cast<size_t>(k)], ignored};
  }
  // Here i is at least t, so the remainder is never negative: with 2 tutorial and 3 ordered
  // levels, index 7 gives (7 - 2) % 3 = 2.
  if (o >= 1) return {LevelSource::Ordered, static_cast<int>((i - t) % o), false};
  return {};
}

std::vector<int> LevelChoice::KeptPositions(const std::vector<std::string>& names,
                                            const std::vector<std::string>* excludeNames) {
  std::vector<int> kept;
  kept.reserve(names.size());
  for (size_t p = 0; p < names.size(); ++p) {
    const bool excluded = excludeNames && std::find(excludeNames->begin(), excludeNames->end(),
                                                    names[p]) != excludeNames->end();
    if (!excluded) kept.push_back(static_cast<int>(p));
  }
  return kept;
}

int LevelChoice::RandomPosition(std::int32_t index, int count) {
  SubtractiveRandom random(index);
  return random.Next(count);
}

bool LevelChoice::MemoryBound(int orderedCount, int randomCount, int& bound) {
  if (randomCount >= 1) {
    // Five random levels give 3, so with distinct names and no more than 3 remembered, at least
    // two levels stay choosable.
    bound = randomCount - 2;
    return true;
  }
  if (orderedCount >= 1) {
    bound = orderedCount - 2;
    return true;
  }
  return false;
}

}  // namespace Vantorel::Helpers
