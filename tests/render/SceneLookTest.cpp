// The look of a scene on its pixels: fog in each of its three modes, the sky
// gradient of a sky box clear, and the sun's shadows on the ground.
#include <gtest/gtest.h>

#include "platform/camera/Skybox.hpp"
#include "render/CityScene.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

// Renders small scenes in the shared window and judges them by the pixels read back. Each test
// starts with MakeCamera, which loads the world's first scene, then adds its objects to that
// world, steps it with Frames and samples chosen points. Expected values come from a known colour
// with a tolerance, or from a second picture of the same scene with one setting changed.
class SceneLookTest : public WindowTest {
 protected:
  Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
    // The callback fills this local by reference, so the code relies on LoadFirstScene running it
    // before returning. The black background makes uncovered pixels read near zero.
    Camera* made = nullptr;
    world.LoadFirstScene([&](World& w) {
      GameObject& o = w.CreateGameObject("Main Camera");
      o.SetTag(Camera::kMainCameraTag);
      o.transform().SetPosition(position);
      o.transform().SetEulerAngles(euler);
      made = &o.AddComponent<Camera>();
      made->SetClearMode(ClearMode::SolidColor);
      made->SetBackgroundColor({0, 0, 0, 1});
    });
    return *made;
  }
  PixelImage::Pixel Centre(const PixelImage& image) { return image.At(width() / 2, height() / 2); }
};

// Linear fog is set by start and end, the exponential modes by density; the values a mode has no
// use for are 0.
struct FogCase {
  const char* name;
  FogMode mode;
  float density, start, end;
};

TEST_F(SceneLookTest, FogTurnsFarSurfacesIntoTheFogColourInEveryMode) {
  MakeCamera({0, 0, 0}, {0, 0, 0});
  AddMesh(world, "Wall", MeshShape::Cube, Material::Create("White", Color::white()), {0, 0, 100},
          {200, 200, 1});
  // Leaves fog as the only effect that changes between pictures. SetUp makes a new Renderer for
  // each test, so the option does not carry over.
  renderer_->options().shadows = false;
  const Color fogColor{0.9f, 0.1f, 0.1f, 1};
  RenderSettings& settings = RenderSettings::Of(world);
  settings.SetFog(false);
  const PixelImage clear = Frames(1, "fog-off");
  // Proves the bare wall is far from the fog colour, so a later match can only come from fog.
  EXPECT_GT(Distance(Centre(clear), fogColor), 100);

  // Each case should hide a wall about 100 away completely: linear fog is full from 60 on, and by
  // the usual formulas exp(-0.08 * 100) leaves about 0.0003 of the surface, while the squared mode
  // leaves even less.
  const FogCase cases[] = {{"linear", FogMode::Linear, 0, 10, 60},
                           {"exponential", FogMode::Exponential, 0.08f, 0, 0},
                           {"exponential-squared", FogMode::ExponentialSquared, 0.04f, 0, 0}};
  for (const FogCase& c : cases) {
    settings.SetFog(true);
    settings.SetFogMode(c.mode);
    settings.SetFogColor(fogColor);
    settings.SetFogDensity(c.density);
    settings.SetFogStartDistance(c.start);
    settings.SetFogEndDistance(c.end);
    const PixelImage fogged = Frames(1, std::string("fog-") + c.name);
    EXPECT_LE(Distance(Centre(fogged), fogColor), 4) << c.name;
    // Thin fog only tints: half way in the linear band, or a tenth of the
    // density, keeps the surface's own colour in the mix.
    settings.SetFogStartDistance(60);
    settings.SetFogEndDistance(140);
    // At a distance of 100 the density 0.008 leaves exp(-0.8), about 0.45 of the surface, and
    // 0.004 squared leaves exp(-0.16), about 0.85. The two bounds below therefore need a real mix,
    // neither pure fog nor untouched white.
    settings.SetFogDensity(c.density / 10);
    const PixelImage thin = Frames(1, std::string("fog-thin-") + c.name);
    EXPECT_GT(Distance(Centre(thin), fogColor), 40) << c.name;
    EXPECT_GT(Distance(Centre(thin), Color::white()), 20) << c.name;
  }
}

TEST_F(SceneLookTest, ASkyBoxClearDrawsAGradientFromTheHorizonUp) {
  Camera& camera = MakeCamera({0, 1, 0}, {0, 0, 0});
  camera.SetClearMode(ClearMode::Skybox);
  camera.gameObject().AddComponent<Skybox>().SetMaterial(
      Material::Create("Sky", {0.1f, 0.3f, 0.9f, 1}));
  const PixelImage sky = Frames(1, "skybox");
  const PixelImage::Pixel top = sky.At(width() / 2, 0);
  // Row 0 is the top and the camera looks level, so the horizon falls on the middle row; two rows
  // higher stays on the sky side of it.
  const PixelImage::Pixel horizon = sky.At(width() / 2, height() / 2 - 2);
  EXPECT_GT(top.b, top.r + 60);
  EXPECT_LT(top.r, horizon.r);  // paler towards the horizon
}

TEST_F(SceneLookTest, ATallBoxShadowsTheGroundOnTheFarSideFromTheSun) {
  // Pitched 50 degrees down from a height of 14, the view centre meets the ground near z = -0.25,
  // at the tower's foot, so both sample points are in the picture.
  Camera& camera = MakeCamera({0, 14, -12}, {50, 0, 0});
  AddMesh(world, "Ground", MeshShape::Plane, Material::Create("Ground", kGround), {0, 0, 0},
          {60, 1, 60});
  AddMesh(world, "Tower", MeshShape::Cube, Material::Create("Tower", {0.8f, 0.8f, 0.8f, 1}),
          {0, 3, 0}, {2, 6, 2});
  // The sun travels down and towards -x, +z: the shadow lies that way.
  const Vector3 shaded = camera.WorldToScreen({-2.2f, 0, 2.4f});
  const Vector3 sunny = camera.WorldToScreen({2.5f, 0, -2.5f});
  // WorldToScreen counts y from the bottom while image rows count from the top, hence the flip: in
  // a 960 high window, y = 300 is row 660.
  const int sx = static_cast<int>(shaded.x), sy = height() - static_cast<int>(shaded.y);
  const int ux = static_cast<int>(sunny.x), uy = height() - static_cast<int>(sunny.y);
  const PixelImage withShadows = Frames(1, "shadows-on");
  renderer_->options().shadows = false;
  const PixelImage without = Frames(1, "shadows-off");
  // Comparing the same pixel with shadows on and off cancels out the ground colour and lighting.
  // The sunny point must stay equal, which catches shadows that darken the whole ground.
  EXPECT_LT(Brightness(withShadows, sx, sy), 0.8f * Brightness(without, sx, sy));
  EXPECT_NEAR(Brightness(withShadows, ux, uy), Brightness(without, ux, uy), 2);
}

TEST_F(SceneLookTest, ParticlesAndTrailsShowWhereTheyFly) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  GameObject& brick = world.CreateGameObject("Brick");
  brick.transform().SetPosition({-4, -3, 0});
  TrailRenderer& trail = brick.AddComponent<TrailRenderer>();
  trail.SetWidth(0.5f, 0.5f);
  trail.SetColors({1, 1, 1, 1}, {1, 1, 1, 1});
  GameObject& smoke = world.CreateGameObject("Smoke");
  smoke.transform().SetPosition({0, 3, 0});
  smoke.transform().SetEulerAngles({-90, 0, 0});
  ParticleSystem& ps = smoke.AddComponent<ParticleSystem>();
  ps.main().startColor = ParticleSystem::MinMaxColor({0.2f, 1, 0.2f, 1});
  // Without speed the particle stays at the emitter, where the puff is sampled at the end.
  ps.main().startSpeed = 0;
  ps.main().startSize = 1.5f;
  ps.emission().rateOverTime = 0;
  ps.emission().bursts.push_back({0, 1});
  ps.shape().enabled = false;  // born at the emitter itself
  // The brick flies right along y = -3; its trail follows it.
  for (int i = 0; i <= 8; ++i) {
    // One frame per step gives the trail points along the way from x = -4 to 4; a single jump
    // would not show that it follows the motion. The sample at x = 0 lies halfway.
    brick.transform().SetPosition({-4 + static_cast<float>(i), -3, 0});
    Frames(1, "trail");
  }
  const PixelImage image = Frames(1, "trail-and-smoke");
  const Vector3 along = Camera::main()->WorldToScreen({0, -3, 0});
  const int tx = static_cast<int>(along.x), ty = height() - static_cast<int>(along.y);
  EXPECT_LE(Distance(image.At(tx, ty), Color::white()), 4);
  EXPECT_GT(Distance(image.At(tx, ty - 40), Color::white()), 200);  // above the ribbon
  const Vector3 puff = Camera::main()->WorldToScreen({0, 3, 0});
  const PixelImage::Pixel centre =
      image.At(static_cast<int>(puff.x), height() - static_cast<int>(puff.y));
  EXPECT_GT(centre.g, 150);
  EXPECT_LT(centre.r, 80);
}

}  // namespace
}  // namespace RenderTest
