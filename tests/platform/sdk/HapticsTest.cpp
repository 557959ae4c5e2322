// The haptics SDK's current sink: recording in tests, nothing by default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdk/Haptics.hpp"
#include "platform/sdk/RecordingHapticsSink.hpp"

using namespace Platform;
using ::testing::ElementsAre;

namespace {

TEST(HapticsTest, PresetsReachTheCurrentSinkInOrder) {
  // Constructing the sink makes it current, so the calls below need no setup.
  RecordingHapticsSink recording;
  Haptics::Play(HapticPreset::LightImpact);
  Haptics::Play(HapticPreset::MediumImpact);
  Haptics::Play(HapticPreset::LightImpact);
  // The repeated LightImpact must appear twice: presets are neither merged nor dropped as
  // duplicates.
  EXPECT_THAT(recording.played, ElementsAre(HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                            HapticPreset::LightImpact));
}

TEST(HapticsTest, DestroyedSinkGivesWayToTheNullSink) {
  RecordingHapticsSink outer;
  {
    // Takes over from outer, which stays alive but is no longer current.
    RecordingHapticsSink inner;
    EXPECT_EQ(&Haptics::Sink(), &inner);
  }
  // Sinks do not stack: when inner goes, the one before it is not put back.
  EXPECT_NE(&Haptics::Sink(), &outer) << "the null sink, not a stale pointer";
  Haptics::Play(HapticPreset::HeavyImpact);  // must be harmless
  EXPECT_TRUE(outer.played.empty());
}

}  // namespace
