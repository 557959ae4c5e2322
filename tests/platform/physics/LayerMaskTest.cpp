// The layer table: one per World, layer 0 named, naming user layers, masks,
// refusals.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/LayerMask.hpp"

using namespace Platform;

namespace {

// The table belongs to the current World.
class LayerMaskTest : public ::testing::Test {
 protected:
  // The static LayerMask calls work on this World without being handed it. The fixture is built
  // anew for each test, so names set in one test don't reach the next.
  World world;
};

TEST_F(LayerMaskTest, OnlyTheDefaultLayerIsNamedUntilContentNamesMore) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  // An unnamed layer gives an empty string, while an unknown name gives -1, because 0 is a real
  // layer.
  for (int layer = 1; layer < LayerMask::kLayerCount; ++layer)
    EXPECT_EQ(LayerMask::LayerToName(layer), "") << "layer " << layer;
  EXPECT_EQ(LayerMask::NameToLayer("MapBoundary"), -1);

  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary"));
  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary")) << "naming it again the same is fine";
  ASSERT_TRUE(LayerMask::SetLayerName(4, "Water"));
  ASSERT_TRUE(LayerMask::SetLayerName(5, "Glass"));
  EXPECT_EQ(LayerMask::NameToLayer("MapBoundary"), 8);
  // A mask has one bit per layer: layer 8 gives 256, and together with Default (bit 0) 257. Water
  // and Glass below give 16 + 32 = 48, with the names passed as plain arguments instead of a list.
  EXPECT_EQ(LayerMask::Of("MapBoundary"), 1 << 8);
  EXPECT_EQ(LayerMask::Of({"Default", "MapBoundary"}), (1 << 8) | 1);
  EXPECT_EQ(LayerMask::Of("Water", "Glass"), (1 << 4) | (1 << 5));
}

TEST_F(LayerMaskTest, EachWorldHasItsOwnTable) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary"));
  {
    // The inner scope matters: when next is destroyed, the fixture's World is current again, and
    // the checks after the block read its table.
    World next;  // current while it lives
    EXPECT_EQ(LayerMask::NameToLayer("MapBoundary"), -1) << "a new World starts fresh";
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    ASSERT_TRUE(LayerMask::SetLayerName(8, "Money"));
  }
  EXPECT_EQ(LayerMask::LayerToName(8), "MapBoundary") << "the other World's naming stays there";
  EXPECT_EQ(LayerMask::NameToLayer("Money"), -1);
}

TEST_F(LayerMaskTest, AnUnknownNameAddsNothingAndIsReportedOnce) {
  CapturingLogSink log;
  EXPECT_EQ(LayerMask::Of("Mapboundary"), 0);
  // The unknown name adds no bit but doesn't spoil the others, so Default's 1 remains. This is the
  // second use of the same wrong name, yet the count below stays at one warning.
  EXPECT_EQ(LayerMask::Of({"Mapboundary", "Default"}), 1);
  EXPECT_EQ(log.Count(LogType::Warning, "no layer is named 'Mapboundary'"), 1);
}

// A name can belong to one layer only, and layer 0 can't be renamed. The last case aims at layer
// 9, which already has a name, so a refused rename must also leave the old one in place.
TEST_F(LayerMaskTest, RefusesBadNamesWithAnErrorAndKeepsTheTable) {
  CapturingLogSink log;
  ASSERT_TRUE(LayerMask::SetLayerName(4, "Water"));
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Money"));
  const struct {
    int layer;
    const char* name;
    const char* why;
  } cases[] = {{0, "Lava", "built-in"},
               {32, "Sky", "outside 0..31"},
               {-1, "Sky", "outside 0..31"},
               {10, "", "empty"},
               {10, "Water", "already names layer 4"},
               {9, "Default", "already names layer 0"}};
  for (const auto& c : cases) {
    // Cleared for each case because two reasons occur twice in the table; otherwise the second
    // would count the first one's error too.
    log.Clear();
    EXPECT_FALSE(LayerMask::SetLayerName(c.layer, c.name)) << c.why;
    EXPECT_EQ(log.Count(LogType::Error, c.why), 1) << c.why;
  }
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(9), "Money");
  EXPECT_EQ(LayerMask::LayerToName(10), "");
}

}  // namespace
