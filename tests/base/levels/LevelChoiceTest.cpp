// The level choice: tutorial, ordered, random lists, the seeded draw and the
// exclusion of recently completed levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/levels/LevelChoice.hpp"

using Vantorel::Helpers::LevelChoice;
using Vantorel::Helpers::LevelPick;
using Vantorel::Helpers::LevelSource;

namespace {
const std::vector<std::string> kNoRandom;
const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};
}  // namespace

TEST(LevelChoiceTest, TutorialThenOrderedThenOrderedAgainWithoutRandomLevels) {
  // T = 2, O = 3, R = 0 over indices 0 to 6.
  const LevelPick expected[] = {
      {LevelSource::Tutorial, 0, false}, {LevelSource::Tutorial, 1, false},
      {LevelSource::Ordered, 0, false},  {LevelSource::Ordered, 1, false},
      {LevelSource::Ordered, 2, false},  {LevelSource::Ordered, 0, false},
      {LevelSource::Ordered, 1, false},
  };
  for (int index = 0; index < 7; ++index) {
    EXPECT_EQ(LevelChoice::Choose(index, 2, 3, kNoRandom, nullptr), expected[index])
        << "index " << index;
  }
}

TEST(LevelChoiceTest, NothingToChooseGivesNone) {
  EXPECT_EQ(LevelChoice::Choose(0, 0, 0, kNoRandom, nullptr).source, LevelSource::None);
  // The tutorial used up and nothing after it.
  EXPECT_EQ(LevelChoice::Choose(1, 1, 0, kNoRandom, nullptr).source, LevelSource::None);
}

TEST(LevelChoiceTest, RandomDrawIsSeededWithTheWholeIndex) {
  // No tutorial or ordered levels: index 0 seeds 0 (0.726 * 5 -> 3),
  // index 1 seeds 1 (0.249 * 5 -> 1).
  EXPECT_EQ(LevelChoice::Choose(0, 0, 0, kFive, nullptr),
            (LevelPick{LevelSource::Random, 3, false}));
  EXPECT_EQ(LevelChoice::Choose(1, 0, 0, kFive, nullptr),
            (LevelPick{LevelSource::Random, 1, false}));
  // With one tutorial level, index 1 is the first random choice and still
  // seeds with 1, not with 0.
  EXPECT_EQ(LevelChoice::Choose(1, 1, 0, kFive, nullptr),
            (LevelPick{LevelSource::Random, 1, false}));
}

TEST(LevelChoiceTest, RandomLevelsReplaceTheOrderedRepeat) {
  for (int index = 5; index < 40; ++index) {
    EXPECT_EQ(LevelChoice::Choose(index, 2, 3, kFive, nullptr).source, LevelSource::Random)
        << "index " << index;
  }
}

TEST(LevelChoiceTest, RecentNamesAreExcludedAndPositionsReferToTheWholeList) {
  // Index 0 without exclusions picks D; excluding D leaves A B C E, and
  // 0.726 * 4 -> 2 names C, position 2 of the whole list.
  const std::vector<std::string> recent = {"D"};
  EXPECT_EQ(LevelChoice::Choose(0, 0, 0, kFive, &recent),
            (LevelPick{LevelSource::Random, 2, false}));
  // Excluding A and B: C D E remain, 0.726 * 3 -> 2 names E.
  const std::vector<std::string> twoRecent = {"B", "A"};
  EXPECT_EQ(LevelChoice::Choose(0, 0, 0, kFive, &twoRecent),
            (LevelPick{LevelSource::Random, 4, false}));
  // Exact, case-sensitive names: "d" excludes nothing.
  const std::vector<std::string> lower = {"d"};
  EXPECT_EQ(LevelChoice::Choose(0, 0, 0, kFive, &lower).position, 3);
}

TEST(LevelChoiceTest, SameIndexAndExclusionsAlwaysGiveTheSameLevel) {
  const std::vector<std::string> recent = {"C", "A"};
  for (int index = 0; index < 50; ++index) {
    const LevelPick first = LevelChoice::Choose(index, 1, 2, kFive, &recent);
    EXPECT_EQ(LevelChoice::Choose(index, 1, 2, kFive, &recent), first) << "index " << index;
    if (first.source == LevelSource::Random) {
      EXPECT_NE(kFive[first.position], "C");
      EXPECT_NE(kFive[first.position], "A");
    }
  }
}

TEST(LevelChoiceTest, EveryRandomLevelExcludedFallsBackToTheWholeList) {
  const LevelPick pick = LevelChoice::Choose(0, 0, 0, kFive, &kFive);
  EXPECT_EQ(pick, (LevelPick{LevelSource::Random, 3, true}));
}

TEST(LevelChoiceTest, MemoryBoundFollowsTheRandomListElseTheOrderedList) {
  struct Case {
    int ordered, random;
    bool has;
    int bound;
  };
  const Case cases[] = {{3, 5, true, 3}, {3, 1, true, -1}, {4, 0, true, 2}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    int bound = 0;
    EXPECT_EQ(LevelChoice::MemoryBound(c.ordered, c.random, bound), c.has)
        << "O " << c.ordered << " R " << c.random;
    if (c.has) {
      EXPECT_EQ(bound, c.bound) << "O " << c.ordered << " R " << c.random;
    }
  }
}
