// The level choice's generator must reproduce the classic subtractive
// sequence exactly: a player's next city depends on it, across versions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/levels/SubtractiveRandom.hpp"

using Vantorel::Helpers::SubtractiveRandom;

TEST(SubtractiveRandomTest, FirstSamplesMatchTheKnownSequence) {
  // Reference values of this generator, computed independently of our code.
  EXPECT_EQ(SubtractiveRandom(0).Sample(), 0.7262432699679598);
  EXPECT_EQ(SubtractiveRandom(1).Sample(), 0.24866858415709278);
}

TEST(SubtractiveRandomTest, NegativeSeedsActAsTheirAbsoluteValue) {
  struct Case {
    std::int32_t seed;
    std::int32_t same;
  };
  const Case cases[] = {
      {-1, 1},
      {-123456, 123456},
      {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}};
  for (const Case& c : cases) {
    SubtractiveRandom a(c.seed), b(c.same);
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(a.Sample(), b.Sample()) << "seed " << c.seed << ", sample " << i;
    }
  }
}

TEST(SubtractiveRandomTest, SamplesStayInTheHalfOpenUnitRangeForExtremeSeeds) {
  // Large seeds make the seeding step overflow 32 bits; the wrap must still
  // leave a valid state.
  for (std::int32_t seed : {0, 7, 161803398, 161803399, std::numeric_limits<std::int32_t>::max()}) {
    SubtractiveRandom random(seed);
    for (int i = 0; i < 2000; ++i) {
      const double s = random.Sample();
      ASSERT_GE(s, 0.0) << "seed " << seed;
      ASSERT_LT(s, 1.0) << "seed " << seed;
    }
  }
}

TEST(SubtractiveRandomTest, NextTruncatesTheScaledSample) {
  // 0.726... * 10 = 7.26 and 0.248... * 4 = 0.99: truncation, not rounding.
  EXPECT_EQ(SubtractiveRandom(0).Next(10), 7);
  EXPECT_EQ(SubtractiveRandom(1).Next(4), 0);
  EXPECT_EQ(SubtractiveRandom(1).Next(5), 1);
}
