// The kept shadow depth of the standing casters, through the renderer and
// the null backend (which decides as the GL backend does): drawn again when
// a standing caster moves, goes, comes, stops casting, or the camera moves;
// not on a frame where nothing changed; and the shadow quality settings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/Renderer.hpp"

using namespace Platform;

namespace {

class StaticShadowTest : public ::testing::Test {
 public:
  StaticShadowTest() {
    Screen::Of(world).Resize(540, 960);
    auto r = std::make_unique<Renderer>(backend);
    renderer = r.get();
    world.AddService(std::move(r));
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.transform().SetPosition({0, 10, -10});
    cam.transform().SetEulerAngles({45, 0, 0});
    cam.AddComponent<Camera>();
    camera = &cam.transform();
    GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().SetLocalScale({100, 1, 100});
    ground.AddComponent<MeshView>(MeshShape::Plane,
                                  Material::Create("Grass", {0.4f, 0.6f, 0.4f, 1}));
    for (int i = 0; i < 20; ++i)
      pieces[i] = &Piece({static_cast<float>(i % 5) - 2, 0.5f, static_cast<float>(i / 5)});
  }

  Transform& Piece(const Vector3& at) {
    GameObject& o = world.CreateGameObject("Piece");
    o.transform().SetPosition(at);
    o.AddComponent<MeshView>(MeshShape::Cube, brick);
    return o.transform();
  }

  const FrameStats& Frame() {
    world.Step(1.0f / 60.0f);
    return backend.stats();
  }

  // Runs frames until every piece stands and the kept depth holds them.
  void Settle() {
    for (int i = 0; i < Renderer::kFramesToStand * 2 + 2; ++i) Frame();
    ASSERT_FALSE(Frame().staticShadowDrawn);
  }

  // Frames (at most `most`) until the kept depth is drawn again.
  int FramesUntilStaticDrawn(int most) {
    for (int i = 1; i <= most; ++i)
      if (Frame().staticShadowDrawn) return i;
    return -1;
  }

  std::shared_ptr<Material> brick = Material::Create("Brick", {0.8f, 0.3f, 0.2f, 1});
  World world;
  NullRenderBackend backend;
  Renderer* renderer = nullptr;
  Transform* camera = nullptr;
  Transform* pieces[20] = {};
};

TEST_F(StaticShadowTest, AnUnchangedFrameKeepsTheStandingCastersDepth) {
  Settle();
  for (int i = 0; i < 50; ++i) {
    const FrameStats& s = Frame();
    EXPECT_FALSE(s.staticShadowDrawn) << "frame " << i;
    EXPECT_EQ(s.shadowCasters, 0) << "nothing moves, nothing is drawn into the map";
    EXPECT_EQ(s.instances, 21) << "the lit pass still draws every piece in view, and the ground";
  }
}

TEST_F(StaticShadowTest, AChangedStandingCasterDrawsTheKeptDepthAgain) {
  struct Case {
    const char* change;
    std::function<void(StaticShadowTest&)> apply;
  };
  const Case cases[] = {
      {"a piece moves",
       [](StaticShadowTest& t) {
         t.pieces[3]->SetPosition({0, 3, 1});
       }},
      {"a piece turns",
       [](StaticShadowTest& t) {
         t.pieces[3]->SetEulerAngles({0, 30, 0});
       }},
      {"a piece goes", [](StaticShadowTest& t) { t.pieces[4]->gameObject().SetActive(false); }},
      {"a piece is destroyed",
       [](StaticShadowTest& t) { t.world.Destroy(t.pieces[5]->gameObject()); }},
      {"a piece turns to glass (and casts no shadow)",
       [](StaticShadowTest& t) {
         t.pieces[6]->gameObject().Get<MeshView>()->SetMaterial(
             Material::Create("Glass", {0.5f, 0.7f, 1, 0.3f}));
       }},
      {"the camera moves",
       [](StaticShadowTest& t) {
         t.camera->SetPosition({0.5f, 10, -10});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    StaticShadowTest& t = *this;
    Settle();
    c.apply(t);
    // At once (a destroyed object goes at the end of the frame: the next).
    const int frames = FramesUntilStaticDrawn(3);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    // Then it is kept again once the frames are the same: the moved piece
    // stands again after a while and is drawn into it once more.
    EXPECT_GT(FramesUntilStaticDrawn(3 * Renderer::kFramesToStand), 0);
    Settle();
  }
}

TEST_F(StaticShadowTest, ANewPieceIsMovingUntilItStands) {
  Settle();
  Piece({1.5f, 0.5f, 6});
  const FrameStats& s = Frame();
  EXPECT_FALSE(s.staticShadowDrawn) << "a new piece does not touch the kept depth";
  EXPECT_EQ(s.shadowCasters, 1) << "it is drawn over a copy of it";
  EXPECT_GT(FramesUntilStaticDrawn(2 * Renderer::kFramesToStand), 0) << "until it stands";
  EXPECT_EQ(Frame().shadowCasters, 21) << "then the kept depth is drawn with it";
  EXPECT_EQ(Frame().shadowCasters, 0);
}

TEST_F(StaticShadowTest, MovingGlassLeavesTheKeptDepthAlone) {
  GameObject& pane = world.CreateGameObject("Pane");
  pane.AddComponent<MeshView>(MeshShape::Cube, Material::Create("Glass", {0.5f, 0.7f, 1, 0.3f}));
  Settle();
  for (int i = 0; i < 10; ++i) {
    pane.transform().SetPosition({0, 1 + 0.1f * static_cast<float>(i), 2});
    EXPECT_FALSE(Frame().staticShadowDrawn) << i;
  }
}

TEST_F(StaticShadowTest, QualitySettingsDropTheMovingCastersOrTheMap) {
  Settle();
  Transform& flying = Piece({0, 2, 2});
  renderer->options().shadowQuality = ShadowQuality::Full;
  flying.SetPosition({0, 2.1f, 2});
  EXPECT_EQ(Frame().shadowCasters, 1);

  renderer->options().shadowQuality = ShadowQuality::StaticOnly;
  flying.SetPosition({0, 2.2f, 2});
  EXPECT_EQ(Frame().shadowCasters, 0) << "the moving piece throws no shadow";
  EXPECT_TRUE(renderer->lastFrame().effects.empty());

  renderer->options().shadowQuality = ShadowQuality::Blob;
  flying.SetPosition({0, 2.3f, 2});
  const FrameStats& s = Frame();
  EXPECT_EQ(s.shadowCasters, 0);
  EXPECT_FALSE(s.staticShadowDrawn);
  // One soft disc on the ground under the moving piece, none for the
  // standing ones.
  const auto& effects = renderer->lastFrame().effects;
  ASSERT_EQ(effects.size(), 6u);
  for (const SpriteVertex& v : effects) {
    EXPECT_NEAR(v.position.y, 0.03f, 1e-4f);
    EXPECT_NEAR(v.position.x, 0, 1.0f);
    EXPECT_NEAR(v.position.z, 2, 1.0f);
  }

  renderer->options().shadowQuality = ShadowQuality::Full;
  EXPECT_TRUE(Frame().staticShadowDrawn) << "the kept depth was let go without a map";
}

}  // namespace
