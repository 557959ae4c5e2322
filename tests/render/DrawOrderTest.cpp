// The order the renderer draws opaque things in, which a software renderer
// pays for: planes lying on each other go highest first and the instances of
// a batch nearest the camera first, so the depth test spares shading what is
// hidden. The order must change no pixel: the picture in a real window
// shows the highest plane and the nearest box whatever order they were made
// in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/NullRenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

// A camera straight above the origin looking down, so the middle pixel sees
// whatever lies highest there.
void TopCamera(World& world) {
  GameObject& o = world.CreateGameObject("Main Camera");
  o.SetTag(Camera::kMainCameraTag);
  o.transform().SetPosition({0, 20, 0});
  o.transform().SetEulerAngles({90, 0, 0});
  Camera& camera = o.AddComponent<Camera>();
  camera.SetClearMode(ClearMode::SolidColor);
  camera.SetBackgroundColor({0, 0, 0, 1});
}

void Add(World& world, MeshShape shape, const std::shared_ptr<Material>& look, const Vector3& at,
         const Vector3& scale) {
  GameObject& o = world.CreateGameObject("Mesh");
  o.transform().SetPosition(at);
  o.transform().SetLocalScale(scale);
  o.AddComponent<MeshView>(shape, look);
}

// Three planes made lowest first (land, ground, lot, as the city's templates
// make them the other way round) and three boxes of one look made farthest
// first, all under the camera.
struct Stack {
  std::shared_ptr<Material> land = Material::Create("Land", {0.2f, 0.6f, 0.2f, 1});
  std::shared_ptr<Material> ground = Material::Create("Ground", {0.3f, 0.3f, 0.3f, 1});
  std::shared_ptr<Material> lot = Material::Create("Lot", {0.9f, 0.9f, 0.1f, 1});
  std::shared_ptr<Material> box = Material::Create("Box", {0.9f, 0.2f, 0.2f, 1});
  std::shared_ptr<Material> nearBox = Material::Create("NearBox", {0.1f, 0.3f, 0.9f, 1});

  void Build(World& world) const {
    TopCamera(world);
    Add(world, MeshShape::Plane, land, {0, -0.06f, 0}, {200, 1, 200});
    Add(world, MeshShape::Plane, ground, {0, 0, 0}, {16, 1, 16});
    Add(world, MeshShape::Plane, lot, {0, 0.03f, 0}, {6, 1, 6});
    for (float y : {1.0f, 3.0f, 5.0f}) Add(world, MeshShape::Cube, box, {0, y, 5}, {2, 2, 2});
  }
};

TEST(DrawOrderTest, PlanesGoHighestFirstAndABatchNearestTheCameraFirst) {
  World world;
  Screen::Of(world).Resize(540, 960);
  NullRenderBackend backend;
  auto owned = std::make_unique<Renderer>(backend, nullptr);
  Renderer& renderer = *owned;
  world.AddService(std::move(owned));
  const Stack stack;
  stack.Build(world);
  world.Step(1.0f / 60);
  const RenderFrame& frame = renderer.lastFrame();
  ASSERT_EQ(frame.batches.size(), 4u);
  EXPECT_EQ(frame.batches[0].shape, MeshShape::Cube) << "the city before the ground";
  EXPECT_EQ(frame.batches[1].material, stack.lot.get());
  EXPECT_EQ(frame.batches[2].material, stack.ground.get());
  EXPECT_EQ(frame.batches[3].material, stack.land.get());
  // The boxes stand under the camera at 1, 3 and 5 m: the highest is nearest.
  const MeshBatch& boxes = frame.batches[0];
  ASSERT_EQ(boxes.inView(), 3);
  float previous = 1e9f;
  for (int i = boxes.firstInView(); i < boxes.firstInView() + boxes.inView(); ++i) {
    const float y = frame.instances[static_cast<size_t>(i)].world[3].y;
    EXPECT_LT(y, previous) << "instance " << i << " is farther than the one before it";
    previous = y;
  }
}

TEST_F(WindowTest, TheHighestPlaneAndTheNearestBoxShowWhateverOrderTheyWereMadeIn) {
  const Stack stack;
  world.LoadFirstScene([&](World& w) {
    stack.Build(w);
    // A blue box high over a wide blue slab, made after the red boxes.
    Add(w, MeshShape::Cube, stack.nearBox, {0, 6, -5}, {2, 2, 2});
    Add(w, MeshShape::Cube, stack.nearBox, {0, 0.5f, -5}, {4, 1, 4});
  });
  renderer_->options().shadows = false;
  const PixelImage image = Frames(2, "draw-order");
  const int w = width(), h = height();
  const PixelImage::Pixel middle = image.At(w / 2, h / 2);
  EXPECT_GT(middle.r, 120) << "the yellow lot, not the ground or the land under it";
  EXPECT_GT(middle.g, 120);
  EXPECT_LT(middle.b, 60);
  // 5 m to the side, between the lot's edge (3 m) and the ground's (8 m):
  // the grey ground; 10 m along, past the ground: the green land.
  const PixelImage::Pixel ground = image.At(w / 2 + w * 38 / 100, h / 2);
  EXPECT_LT(std::abs(ground.r - ground.g), 12) << "the grey ground, not the green land";
  EXPECT_GT(ground.r, 20);
  const PixelImage::Pixel land = image.At(w / 2, h / 2 + h * 43 / 100);
  EXPECT_GT(land.g, land.r + 40) << "the land";
  // The boxes' tops seen from above, 5 m either way along the screen: red
  // over the stack, blue over the slab, in one order or the other.
  PixelImage::Pixel red = image.At(w / 2, h / 2 - h * 31 / 100);
  PixelImage::Pixel blue = image.At(w / 2, h / 2 + h * 31 / 100);
  if (red.b > red.r) std::swap(red, blue);
  EXPECT_GT(red.r, red.b + 60) << "the highest red box";
  EXPECT_GT(blue.b, blue.r + 60) << "the blue box over the slab";
}

}  // namespace
}  // namespace RenderTest
