// The sound makers: in range, not silent, reproducible, loops without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/audio/SoundSynth.hpp"

using namespace Platform;

namespace {

// Each sound maker is wrapped in a function with its expected length, so one loop can run the same
// checks on all of them and call each maker twice to compare the results. The loop tests then look
// at the seam, where the last sample is followed by the first.
struct Case {
  std::string name;
  std::function<SoundSamples()> make;
  float seconds;
};

TEST(SoundSynthTest, EverySoundIsFullScaleAtMostAndStartsAndEndsQuietly) {
  const Case cases[] = {
      {"noise", [] { return SoundSynth::NoiseBurst(0.3f, 0.002f, 0.2f, 2000, 7); }, 0.3f},
      {"sweep", [] { return SoundSynth::Sweep(0.25f, 300, 900, 0.01f, 0.2f); }, 0.25f},
      {"pluck", [] { return SoundSynth::Pluck(440, 0.5f, 0.5f, 3); }, 0.5f},
      {"chord",
       [] {
         return SoundSynth::Chord({262, 330, 392}, 0.8f, 0.05f, 0.4f, 1);
       },
       0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoundSamples s = c.make();
    // The tolerance leaves room for a length rounded to whole samples.
    ASSERT_NEAR(s.Seconds(), c.seconds, 0.001);
    EXPECT_NEAR(s.Peak(), 1.0f, 1e-5f);
    for (float v : s.samples) ASSERT_TRUE(std::isfinite(v));
    EXPECT_LT(std::fabs(s.samples.front()), 0.05f) << "no click at the start";
    EXPECT_LT(std::fabs(s.samples.back()), 0.05f) << "no click at the end";
    // The comparison is exact, sample by sample, so a maker drawing on shared random state would
    // fail here.
    EXPECT_EQ(c.make().samples, s.samples) << "the same every time";
  }
}

TEST(SoundSynthTest, TheWindLoopRunsIntoItsStart) {
  const SoundSamples wind = SoundSynth::WindLoop(2.0f, 600, 11);
  ASSERT_GT(wind.samples.size(), 1000u);
  // The step across the loop point is no bigger than the steps inside it.
  float largest = 0;
  for (size_t i = 1; i < wind.samples.size(); ++i)
    largest = std::fmax(largest, std::fabs(wind.samples[i] - wind.samples[i - 1]));
  // The largest step between neighbours is the yardstick, so the check needs no fixed limit for
  // the seam.
  EXPECT_LE(std::fabs(wind.samples.front() - wind.samples.back()), largest);
}

TEST(SoundSynthTest, WrappingFoldsTheTailOntoTheStart) {
  SoundSamples s;
  s.samples = std::vector<float>(SoundSamples::kDefaultRate * 2, 0.0f);
  // Folding takes one loop length off the index: kDefaultRate + 5 lands on 5, where the silent
  // start adds nothing to it.
  s.samples[SoundSamples::kDefaultRate + 5] = 0.5f;  // rings past the 1 s loop
  SoundSynth::WrapToLoop(s, 1.0f);
  ASSERT_EQ(s.samples.size(), static_cast<size_t>(SoundSamples::kDefaultRate));
  EXPECT_FLOAT_EQ(s.samples[5], 0.5f);
}

}  // namespace
