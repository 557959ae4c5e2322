// Render settings: one record per World reached through the current World,
// and the fog factor the renderer shades with.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/RenderSettings.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

// Fog distances and density are set once, then each row switches the fog and its mode and compares
// the factor, where 1 means no fog and 0 full fog. The second test nests one World inside another
// to show that Current follows the newest and falls back when it is destroyed.
TEST(RenderSettingsTest, FogFactorPerMode) {
  World world;
  RenderSettings& rs = RenderSettings::Current();
  rs.SetFogStartDistance(10);
  rs.SetFogEndDistance(50);
  rs.SetFogDensity(0.05f);
  struct Case {
    const char* name;
    bool on;
    FogMode mode;
    float distance;
    float factor;
  };
  // Linear at 30 gives (50 - 30) / (50 - 10) = 0.5. At distance 20 the density product is 0.05 *
  // 20 = 1, so both exponential modes give exp(-1); the row at 10 tells them apart, with 0.5
  // squared = 0.25.
  const Case cases[] = {
      {"off", false, FogMode::Linear, 1000, 1.0f},
      {"linear before start", true, FogMode::Linear, 5, 1.0f},
      {"linear half way", true, FogMode::Linear, 30, 0.5f},
      {"linear past end", true, FogMode::Linear, 80, 0.0f},
      {"exponential", true, FogMode::Exponential, 20, std::exp(-1.0f)},
      {"exponential squared", true, FogMode::ExponentialSquared, 20, std::exp(-1.0f)},
      {"exponential squared near", true, FogMode::ExponentialSquared, 10, std::exp(-0.25f)},
      {"unknown mode draws no fog", true, static_cast<FogMode>(7), 40, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rs.SetFog(c.on);
    rs.SetFogMode(c.mode);
    EXPECT_NEAR(rs.FogFactor(c.distance), c.factor, 1e-5f);
  }
}

TEST(RenderSettingsTest, EachWorldHasItsOwnRecord) {
  World first;
  RenderSettings::Current().SetFog(true);
  RenderSettings::Current().SetFogColor(Color::red());
  {
    World second;  // now current, with fresh defaults
    EXPECT_FALSE(RenderSettings::Current().fog());
    EXPECT_EQ(RenderSettings::Current().fogMode(), FogMode::ExponentialSquared);
  }
  // The inner World is gone by now, and its defaults must not have touched the first record.
  EXPECT_TRUE(RenderSettings::Of(first).fog());
  EXPECT_EQ(RenderSettings::Current().fogColor(), Color::red());
}

}  // namespace
