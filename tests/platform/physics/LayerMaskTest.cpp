// The layer table: built-in names, naming user layers, masks, refusals.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/physics/LayerMask.hpp"

using namespace Platform;

namespace {

TEST(LayerMaskTest, BuiltInLayersAreNamedAndUserLayersCanBe) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("MapBoundary"), -1);
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(3), "");

  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary"));
  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary")) << "naming it again the same is fine";
  EXPECT_EQ(LayerMask::NameToLayer("MapBoundary"), 8);
  EXPECT_EQ(LayerMask::Of("MapBoundary"), 1 << 8);
  EXPECT_EQ(LayerMask::Of({"Default", "MapBoundary"}), (1 << 8) | 1);
  EXPECT_EQ(LayerMask::Of("Water", "UI"), (1 << 4) | (1 << 5));
}

TEST(LayerMaskTest, AnUnknownNameAddsNothingAndIsReportedOnce) {
  CapturingLogSink log;
  EXPECT_EQ(LayerMask::Of("Mapboundary"), 0);
  EXPECT_EQ(LayerMask::Of({"Mapboundary", "Default"}), 1);
  EXPECT_EQ(log.Count(LogType::Warning, "no layer is named 'Mapboundary'"), 1);
}

TEST(LayerMaskTest, RefusesBadNamesWithAnErrorAndKeepsTheTable) {
  CapturingLogSink log;
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Money"));
  const struct {
    int layer;
    const char* name;
    const char* why;
  } cases[] = {{4, "Lava", "built-in"},
               {32, "Sky", "outside 0..31"},
               {-1, "Sky", "outside 0..31"},
               {10, "", "empty"},
               {10, "Water", "already names layer 4"},
               {9, "Default", "already names layer 0"}};
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_FALSE(LayerMask::SetLayerName(c.layer, c.name)) << c.why;
    EXPECT_EQ(log.Count(LogType::Error, c.why), 1) << c.why;
  }
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(9), "Money");
  EXPECT_EQ(LayerMask::LayerToName(10), "");
}

}  // namespace
