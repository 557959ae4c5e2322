#pragma once
// Which level to play for a level index: the rule behind
// LevelManager::LoadLevelData, on list sizes and names only so it can be
// reasoned about (and tested) without any scene.
//
// With T tutorial, O ordered and R random levels:
//   index < T          -> tutorial[index]   (played once each, in order)
//   index < T + O      -> ordered[index - T]
//   R >= 1             -> a random level: a SubtractiveRandom seeded with the
//                         whole index makes one draw over the random list
//                         without the recently completed names
//   O >= 1             -> ordered[(index - T) mod O] (the list repeats)
//   otherwise          -> nothing
// Seeding with the index means a retried level (the index only advances on
// success) and a restarted game offer the same level again.
//
// When every random level is excluded (more names remembered than the
// current lists allow, or levels sharing a name), the draw is made over the
// whole random list instead: playing a recent level again beats having no
// level at all.
#include <cstdint>
#include <string>
#include <vector>

namespace Vantorel::Helpers {

enum class LevelSource { None, Tutorial, Ordered, Random };

struct LevelPick {
  LevelSource source = LevelSource::None;
  // Position in the list named by source (for Random: in the whole random
  // list, not the filtered one). -1 with LevelSource::None.
  int position = -1;
  // A Random pick made over the whole list because the filter left nothing.
  bool exclusionsIgnored = false;

  bool operator==(const LevelPick&) const = default;
};

class LevelChoice {
 public:
  // previousLevelNames may be null: nothing is excluded.
  static LevelPick Choose(std::int32_t index, int tutorialCount, int orderedCount,
                          const std::vector<std::string>& randomNames,
                          const std::vector<std::string>* previousLevelNames);

  // Positions of the names not in excludeNames (exact, case-sensitive), in
  // list order; every position when excludeNames is null.
  static std::vector<int> KeptPositions(const std::vector<std::string>& names,
                                        const std::vector<std::string>* excludeNames);

  // The one draw of a random choice: a SubtractiveRandom seeded with the
  // level index, one sample scaled to [0, count). 0 when count is 0.
  static int RandomPosition(std::int32_t index, int count);

  // How many completed level names to remember: R - 2 when there are random
  // levels, else O - 2 when there are ordered levels. False when there is
  // neither (nothing is recorded then). The bound may be zero or negative:
  // then every new name pushes the oldest one out at once.
  static bool MemoryBound(int orderedCount, int randomCount, int& bound);
};

}  // namespace Vantorel::Helpers
