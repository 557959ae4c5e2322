// The renderer's draw list on the null backend: batching by mesh and
// material (so a city of thousands of pieces is a handful of draws, shown by
// the overlay's counter), the pass order of opaque and transparent batches,
// the draw-per-object switch, and what the interface and the labels hand to
// the backend.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/WorldText.hpp"

using namespace Platform;

namespace {

class RendererTest : public ::testing::Test {
 protected:
  RendererTest() {
    Screen::Of(world).Resize(540, 960);
    auto r = std::make_unique<Renderer>(backend, font());
    renderer = r.get();
    world.AddService(std::move(r));
  }

  static const FontAtlas* font() {
    static std::unique_ptr<FontAtlas> atlas = [] {
      std::string error;
      auto f = FontAtlas::Load(FontAtlas::DefaultFile(), error);
      EXPECT_TRUE(f) << error;
      return f;
    }();
    return atlas.get();
  }

  Camera& MakeCamera() {
    GameObject& o = world.CreateGameObject("Main Camera");
    o.SetTag(Camera::kMainCameraTag);
    o.transform().SetPosition({0, 10, -10});
    o.transform().SetEulerAngles({45, 0, 0});
    return o.AddComponent<Camera>();
  }

  MeshView& Piece(MeshShape shape, const std::shared_ptr<Material>& material, const Vector3& at) {
    GameObject& o = world.CreateGameObject("Piece");
    o.transform().SetPosition(at);
    return o.AddComponent<MeshView>(shape, material);
  }

  Canvas& MakeCanvas() {
    GameObject& o = world.CreateGameObject("Canvas");
    Canvas& c = o.AddComponent<Canvas>();
    c.SetReferenceSize({1080, 1920});
    return c;
  }

  template <class G>
  G& MakeGraphic(Transform& parent, Vector2 size) {
    GameObject& o = world.CreateGameObject("Graphic", &parent);
    o.AddComponent<RectTransform>().SetSizeDelta(size);
    return o.AddComponent<G>();
  }

  const RenderFrame& Frame() {
    world.Step(1.0f / 60.0f);
    return renderer->lastFrame();
  }

  World world;
  NullRenderBackend backend;
  Renderer* renderer = nullptr;
};

// The overlay's "draw calls N" line.
int OverlayDrawCalls(const Renderer& renderer) {
  const std::string text = renderer.OverlayText();
  const auto at = text.find("draw calls ");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + 11));
}

TEST_F(RendererTest, FivethousandPiecesCostNoMoreDrawCallsThanFifty) {
  MakeCamera();
  auto brick = Material::Create("Brick", {0.8f, 0.3f, 0.2f, 1});
  auto stone = Material::Create("Stone", {0.6f, 0.6f, 0.6f, 1});
  std::map<int, int> drawCalls;
  int made = 0;
  for (int pieces : {50, 5000}) {
    for (; made < pieces; ++made) {
      Piece(made % 2 ? MeshShape::Cube : MeshShape::Sphere, made % 3 ? brick : stone,
            {static_cast<float>(made % 70) * 0.2f - 7, 0, static_cast<float>(made / 70) * 0.2f});
    }
    Frame();
    Frame();  // the overlay shows the last frame the backend drew
    drawCalls[pieces] = OverlayDrawCalls(*renderer);
    // The pieces in view or shading it are listed, the lit pass draws only
    // those in view.
    const int listed = static_cast<int>(renderer->lastFrame().instances.size());
    EXPECT_GT(listed, pieces * 8 / 10);
    EXPECT_LE(listed, pieces);
    EXPECT_LE(renderer->stats().instances, listed);
    EXPECT_GT(renderer->stats().instances, pieces * 7 / 10);
    EXPECT_EQ(renderer->stats().meshObjects, pieces);
  }
  // Two shapes times two materials: four batches, each drawn in the shadow
  // and the scene pass, and the sky.
  EXPECT_EQ(drawCalls[50], 4 * 2 + 1);
  EXPECT_EQ(drawCalls[5000], drawCalls[50]);

  renderer->options().drawEachObject = true;
  Frame();
  EXPECT_EQ(renderer->stats().drawCalls,
            renderer->stats().instances + renderer->stats().shadowCasters + 1);
  EXPECT_EQ(renderer->stats().shadowCasters,
            static_cast<int>(renderer->lastFrame().instances.size()));
}

TEST_F(RendererTest, BatchesHoldEachViewOnceWithItsObjectsMatrix) {
  MakeCamera();
  const std::shared_ptr<Material> materials[] = {Material::Create("A", {1, 0, 0, 1}),
                                                 Material::Create("B", {0, 1, 0, 1}),
                                                 Material::Create("C", {0, 0, 1, 1})};
  const MeshShape shapes[] = {MeshShape::Cube, MeshShape::Cone};
  std::map<const MeshView*, Vector3> placed;
  for (int i = 0; i < 60; ++i) {
    const Vector3 at(static_cast<float>(i) * 0.1f, 1, 2);
    placed[&Piece(shapes[i % 2], materials[i % 3], at)] = at;
  }
  MeshView& named = Piece(MeshShape::Cube, materials[0], {-1, 0, 0});
  named.SetMesh("Meshes/Converter");  // drawn as a cube until named meshes load
  MeshView& plain = Piece(MeshShape::Cube, nullptr, {-2, 0, 0});

  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 7u);
  int covered = 0;
  for (const MeshBatch& batch : frame.batches) {
    EXPECT_EQ(batch.first, covered);
    covered += batch.count;
    for (int i = batch.first; i < batch.first + batch.count; ++i) {
      const MeshInstance& instance = frame.instances[static_cast<size_t>(i)];
      const Vector4 colour = batch.material ? batch.material->color().ToVector4() : Vector4(1);
      EXPECT_EQ(instance.color, colour);
    }
  }
  EXPECT_EQ(covered, 62);
  // Every view's position appears in the batch of its shape and material.
  for (const auto& [view, at] : placed) {
    bool found = false;
    for (const MeshBatch& batch : frame.batches) {
      if (batch.shape != view->meshKind() || batch.material != view->material().get()) continue;
      for (int i = batch.first; i < batch.first + batch.count; ++i)
        found = found || Vector3(frame.instances[static_cast<size_t>(i)].world[3]) == at;
    }
    EXPECT_TRUE(found) << at.x;
  }
  (void)plain;
}

TEST_F(RendererTest, ViewsNeitherSeenNorShadowingTheViewAreLeftOut) {
  Camera& camera = MakeCamera();  // at (0, 10, -10), looking down at the origin
  auto brick = Material::Create("Brick", {0.8f, 0.3f, 0.2f, 1});
  struct Case {
    const char* where;
    Vector3 at;
    Vector3 scale;
    bool withShadows, withoutShadows;
  };
  const Case cases[] = {
      {"in view", {0, 0, 0}, {1, 1, 1}, true, true},
      {"far behind the camera", {0, 2, -60}, {1, 1, 1}, false, false},
      {"far to the side", {400, 0, 0}, {1, 1, 1}, false, false},
      {"a big one reaching into view", {30, 0, 0}, {40, 1, 40}, true, true},
      // The sunlight runs down towards -x and +z: a piece up and back along
      // it shades the middle of the view, one beside the view on the far
      // side throws its shadow away from it.
      {"out of view, its shadow falling into it", {10.5f, 25.5f, -12}, {1, 1, 1}, true, false},
      {"beside the view, its shadow falling away", {-22, 0, 10}, {1, 1, 1}, false, false},
      {"out of view, far down the sunlight", {-35, -85, 40}, {1, 1, 1}, false, false},
      // Broken poses never reach the backend.
      {"at a position that is not a number", {std::nanf(""), 0, 0}, {1, 1, 1}, false, false},
      {"infinitely big", {0, 0, 0}, {INFINITY, 1, 1}, false, false},
  };
  for (const Case& c : cases) {
    World scene;
    Screen::Of(scene).Resize(540, 960);
    NullRenderBackend counts;
    auto& r = static_cast<Renderer&>(scene.AddService(std::make_unique<Renderer>(counts)));
    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.transform().SetPositionAndRotation(camera.transform().position(),
                                           camera.transform().rotation());
    cam.AddComponent<Camera>();
    GameObject& o = scene.CreateGameObject("Piece");
    o.transform().SetPosition(c.at);
    o.transform().SetLocalScale(c.scale);
    o.AddComponent<MeshView>(MeshShape::Cube, brick);
    for (bool shadows : {true, false}) {
      r.options().shadows = shadows;
      scene.Step(1.0f / 60);
      EXPECT_EQ(r.lastFrame().instances.size(),
                (shadows ? c.withShadows : c.withoutShadows) ? 1u : 0u)
          << c.where << (shadows ? " with shadows" : " without shadows");
      EXPECT_EQ(r.lastFrame().meshObjects, 1);
    }
  }
}

TEST_F(RendererTest, TransparentBatchesComeLastAndOnlyThickOnesCastAShadow) {
  MakeCamera();
  auto glass = Material::Create("Glass", {0.5f, 0.7f, 1, 0.4f});
  auto wall = Material::Create("Wall", {1, 1, 1, 1});
  auto smoke = Material::Create("Smoke", {0.6f, 0.6f, 0.6f, 0.8f});
  Piece(MeshShape::Cube, glass, {0, 0, 0});
  Piece(MeshShape::Cube, wall, {1, 0, 0});
  Piece(MeshShape::Sphere, glass, {2, 0, 0});
  Piece(MeshShape::FunnelBand, smoke, {3, 0, 0});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 4u);
  EXPECT_FALSE(frame.batches[0].transparent);
  EXPECT_TRUE(frame.batches[0].castsShadow);
  for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(frame.batches[i].transparent) << i;
  EXPECT_FALSE(frame.batches[1].castsShadow);
  EXPECT_FALSE(frame.batches[2].castsShadow);
  EXPECT_TRUE(frame.batches[3].castsShadow) << "thick smoke shades the ground";
  // The sky, the shadows of the wall and the smoke, four batches.
  EXPECT_EQ(backend.stats().drawCalls, 1 + 2 + 4);
  renderer->options().shadows = false;
  Frame();
  EXPECT_EQ(backend.stats().drawCalls, 1 + 4);
}

TEST_F(RendererTest, WithoutACameraOnlyTheInterfaceIsDrawn) {
  Piece(MeshShape::Cube, nullptr, {0, 0, 0});
  Canvas& canvas = MakeCanvas();
  MakeGraphic<Image>(canvas.transform(), {100, 100});
  const RenderFrame& frame = Frame();
  EXPECT_FALSE(frame.view.hasCamera);
  EXPECT_TRUE(frame.batches.empty());
  EXPECT_EQ(frame.interface.size(), 6u);
  EXPECT_EQ(backend.stats().drawCalls, 1);
}

TEST_F(RendererTest, ImagesDrawTheirFillShapeAndButtonTint) {
  Canvas& canvas = MakeCanvas();
  Image& bar = MakeGraphic<Image>(canvas.transform(), {400, 40});
  bar.SetType(Image::Type::Filled);
  bar.SetFillAmount(0.25f);
  Image& knob = MakeGraphic<Image>(canvas.transform(), {100, 100});
  knob.SetSprite("Circle");
  Image& buy = MakeGraphic<Image>(canvas.transform(), {200, 80});
  buy.SetColor({0.2f, 0.6f, 1, 1});
  Button& button = buy.gameObject().AddComponent<Button>();
  Image& hidden = MakeGraphic<Image>(canvas.transform(), {50, 50});
  hidden.gameObject().SetActive(false);

  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.interface.size(), 18u);  // three quads; the hidden one is not drawn
  EXPECT_EQ(frame.interfaceItems, 3);
  // A quarter of 400 canvas units at half scale: 50 pixels wide, from the left edge.
  float xMin = 1e9f, xMax = -1e9f;
  for (int i = 0; i < 6; ++i) {
    xMin = std::min(xMin, frame.interface[static_cast<size_t>(i)].position.x);
    xMax = std::max(xMax, frame.interface[static_cast<size_t>(i)].position.x);
  }
  EXPECT_FLOAT_EQ(xMax - xMin, 50);
  EXPECT_FLOAT_EQ(xMin, 270 - 100);
  EXPECT_EQ(frame.interface[0].fill, static_cast<float>(SpriteFill::Solid));
  EXPECT_EQ(frame.interface[6].fill, static_cast<float>(SpriteFill::Disc));
  EXPECT_EQ(frame.interface[12].color, Vector4(0.2f, 0.6f, 1, 1));

  button.SetInteractable(false);
  const RenderFrame& disabled = Frame();
  // Greyed, not merely fainter: no hue left, and nearly as opaque as it was.
  const Vector4 grey = disabled.interface[12].color;
  EXPECT_EQ(grey, Renderer::DisabledLook(buy.color()).ToVector4());
  EXPECT_NEAR(grey.x, grey.y, 1e-6f);
  EXPECT_NEAR(grey.y, grey.z, 1e-6f);
  EXPECT_GE(grey.w, 0.85f);

  // A rounded panel: three straight strips and four quarter discs, which
  // together cover the rect and nothing outside it.
  buy.SetSprite("RoundedRect");
  const RenderFrame& rounded = Frame();
  ASSERT_EQ(rounded.interface.size(), 18u + 6 * 6);
  float area = 0;
  int discs = 0;
  for (size_t q = 12; q < 12 + 7 * 6; q += 6) {
    const SpriteVertex* v = &rounded.interface[q];
    area += std::abs((v[1].position.x - v[0].position.x) * (v[2].position.y - v[1].position.y));
    discs += v[0].fill == static_cast<float>(SpriteFill::Disc);
    for (int k = 0; k < 6; ++k) {
      EXPECT_GE(v[k].position.x, 270 - 50 - 1e-3f);
      EXPECT_LE(v[k].position.x, 270 + 50 + 1e-3f);
    }
  }
  EXPECT_EQ(discs, 4);
  EXPECT_NEAR(area, 100 * 40, 1e-2f);  // 200 x 80 canvas units at half scale
}

TEST_F(RendererTest, ACameraCanvasIsDrawnWhereItsCameraSeesIt) {
  Camera& camera = MakeCamera();
  Canvas& canvas = MakeCanvas();
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  Image& image = MakeGraphic<Image>(canvas.transform(), {200, 200});
  image.SetColor({1, 0, 0, 1});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.interface.size(), 6u);
  for (const SpriteVertex& v : frame.interface) {
    EXPECT_NEAR(std::abs(v.position.x - 270), 50, 0.5f);
    EXPECT_NEAR(std::abs(v.position.y - 480), 50, 0.5f);
  }
}

TEST_F(RendererTest, TextIsLaidInsideItsRectAndLabelsFaceTheCamera) {
  Camera& camera = MakeCamera();
  Canvas& canvas = MakeCanvas();
  Text& text = MakeGraphic<Text>(canvas.transform(), {600, 200});
  text.SetText("LEVEL 3");
  text.SetFontSize(100);
  GameObject& money = world.CreateGameObject("Money");
  money.transform().SetPosition({1, 2, 3});
  WorldText& label = money.AddComponent<WorldText>();
  label.SetText("+50$");

  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.interface.size(), 6u * 6);  // six glyphs, the space has none
  for (const SpriteVertex& v : frame.interface) {
    EXPECT_EQ(v.fill, static_cast<float>(SpriteFill::Glyph));
    // The rect: 300 x 100 pixels around the screen centre.
    EXPECT_GE(v.position.x, 270 - 150);
    EXPECT_LE(v.position.x, 270 + 150);
    EXPECT_GE(v.position.y, 480 - 50);
    EXPECT_LE(v.position.y, 480 + 50);
  }
  ASSERT_EQ(frame.worldText.size(), 4u * 6);
  const Vector3 forward = camera.transform().forward();
  for (const SpriteVertex& v : frame.worldText)
    EXPECT_NEAR(glm::dot(v.position - Vector3(1, 2, 3), forward), 0, 1e-4f);

  label.gameObject().SetActive(false);
  EXPECT_TRUE(Frame().worldText.empty());
}

TEST_F(RendererTest, TheOverlayAddsItsPanelAndText) {
  MakeCamera();
  EXPECT_TRUE(Frame().interface.empty());
  renderer->options().showOverlay = true;
  renderer->SetFrameSeconds(0.02f);
  const RenderFrame& frame = Frame();
  EXPECT_GT(frame.interface.size(), 6u * 40);
  EXPECT_NE(renderer->OverlayText().find("frame 20.0 ms (50 fps)"), std::string::npos);
}

// The overlay keeps clear of the top of the screen, where the level label
// and the progress bar are (the top 30 % of the shorter side), on upright
// and on landscape screens, and it grows with the shorter side as the
// interface does, not with the height alone.
TEST_F(RendererTest, TheOverlayStaysBelowTheHeaderOnEveryShape) {
  MakeCamera();
  renderer->options().showOverlay = true;
  struct Case {
    int width, height;
  };
  float panelHeightAt540 = 0;
  for (const Case c : {Case{540, 960}, Case{1280, 720}, Case{300, 300}, Case{1080, 1920}}) {
    Screen::Of(world).Resize(c.width, c.height);
    const RenderFrame& frame = Frame();
    ASSERT_FALSE(frame.interface.empty());
    float top = -1e9f, bottom = 1e9f;
    for (const SpriteVertex& v : frame.interface) {
      top = std::max(top, v.position.y);
      bottom = std::min(bottom, v.position.y);
    }
    const float shorter = static_cast<float>(std::min(c.width, c.height));
    EXPECT_LE(top, static_cast<float>(c.height) - 0.3f * shorter) << c.width << "x" << c.height;
    EXPECT_GE(bottom, 0) << c.width << "x" << c.height;
    if (c.width == 540) panelHeightAt540 = top - bottom;
    if (c.width == 1280) {
      EXPECT_NEAR(top - bottom, panelHeightAt540 * 720 / 540, 2);
    }
    if (c.width == 1080) {
      EXPECT_NEAR(top - bottom, panelHeightAt540 * 2, 2);
    }
  }
}

}  // namespace
