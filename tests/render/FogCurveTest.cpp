// The fog's share at a known distance in each mode: the lit shader works it
// out from one curve whose coefficients the backend sets a frame at a time,
// so a wrong coefficient shows as the wrong mix of the surface and the fog.
// A white wall 20 m ahead in black fog: the fogged pixel is the clear one
// times the surface's share.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

constexpr float kDistance = 20.0f;  // to the wall's face, straight ahead

struct Case {
  const char* name;
  FogMode mode;
  float density, start, end;
  float share;  // of the wall's own colour left at kDistance
};

class FogCurveTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    world.LoadFirstScene([](World& w) {
      GameObject& o = w.CreateGameObject("Main Camera");
      o.SetTag(Camera::kMainCameraTag);
      Camera& camera = o.AddComponent<Camera>();
      camera.SetClearMode(ClearMode::SolidColor);
      camera.SetBackgroundColor({0, 0, 0, 1});
      GameObject& wall = w.CreateGameObject("Wall");
      wall.transform().SetPosition({0, 0, kDistance + 0.5f});
      wall.transform().SetLocalScale({200, 200, 1});
      wall.AddComponent<MeshView>(MeshShape::Cube, Material::Create("White", Color::white()));
    });
    renderer_->options().shadows = false;
  }
  float Centre(const PixelImage& image) { return Brightness(image, width() / 2, height() / 2); }
};

TEST_F(FogCurveTest, EachModeLeavesTheSurfaceItsShareAtADistance) {
  RenderSettings& settings = RenderSettings::Of(world);
  settings.SetFog(false);
  const float clear = Centre(Frames(1, "fog-curve-clear"));
  ASSERT_GT(clear, 100) << "the lit wall";
  const float ln2 = std::log(2.0f);
  const Case cases[] = {
      {"linear half way", FogMode::Linear, 0, 0, 2 * kDistance, 0.5f},
      {"linear a quarter in", FogMode::Linear, 0, 10, 50, 0.75f},
      {"linear before the band", FogMode::Linear, 0, 30, 60, 1.0f},
      {"linear past the band", FogMode::Linear, 0, 5, 15, 0.0f},
      {"linear empty band ahead", FogMode::Linear, 0, 40, 40, 1.0f},
      {"linear empty band behind", FogMode::Linear, 0, 10, 10, 0.0f},
      {"exponential", FogMode::Exponential, ln2 / kDistance, 0, 0, 0.5f},
      {"exponential, thin", FogMode::Exponential, 0.1f * ln2 / kDistance, 0, 0,
       std::pow(0.5f, 0.1f)},
      {"squared", FogMode::ExponentialSquared, std::sqrt(ln2) / kDistance, 0, 0, 0.5f},
      {"squared, thin", FogMode::ExponentialSquared, 0.5f * std::sqrt(ln2) / kDistance, 0, 0,
       std::pow(0.5f, 0.25f)},
  };
  for (const Case& c : cases) {
    settings.SetFog(true);
    settings.SetFogMode(c.mode);
    settings.SetFogColor({0, 0, 0, 1});
    settings.SetFogDensity(c.density);
    settings.SetFogStartDistance(c.start);
    settings.SetFogEndDistance(c.end);
    const float fogged = Centre(Frames(1, "fog-curve"));
    EXPECT_NEAR(fogged, clear * c.share, 3.0f) << c.name;
  }
  settings.SetFog(false);
  EXPECT_NEAR(Centre(Frames(1, "fog-curve-off")), clear, 1.0f) << "no fog leaves the wall";
}

}  // namespace
}  // namespace RenderTest
