// What a player sees of a city frame, checked on its pixels: the sky at the
// top, the city filling the middle, the header's text where the labels are,
// the joystick under a held pointer, and a different picture once the
// tornado has moved.
#include <gtest/gtest.h>

#include "render/CityScene.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

class CityPictureTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    world.LoadFirstScene([&](World& w) { scene = BuildCityScene(w); });
  }
  CityScene scene;
};

TEST_F(CityPictureTest, SkyAtTheTopCityInTheMiddleTextInTheHeader) {
  const PixelImage image = Frames(3, "city");
  ASSERT_EQ(image.width, width());
  // The top rows above the header, between the near buildings: the
  // background colour.
  const Region top{width() / 4, 0, width() * 3 / 4, height() / 80};
  EXPECT_GT(CountNear(image, top, kSky, 6), Area(top) * 9 / 10);
  // The middle band: the city, hardly any sky.
  const Region middle{0, height() * 2 / 5, width(), height() * 3 / 5};
  EXPECT_LT(CountNear(image, middle, kSky, 12), Area(middle) / 10);
  // The header's level label (left half of the header band) has white text
  // pixels; the panel around it has none of that white.
  const Region label{width() / 10, height() * 30 / 960, width() / 2, height() * 90 / 960};
  EXPECT_GT(CountNear(image, label, kHudText, 40), 300);
  const Region belowHeader{0, height() * 150 / 960, width() / 3, height() * 200 / 960};
  EXPECT_EQ(CountNear(image, belowHeader, kHudText, 40), 0);
}

}  // namespace
}  // namespace RenderTest

namespace RenderTest {
namespace {

TEST_F(CityPictureTest, TheJoystickShowsUnderAHeldPointerOnly) {
  // Screen pixels count from the bottom, image rows from the top.
  const Vector2 pointer(static_cast<float>(width()) * 0.5f, static_cast<float>(height()) * 0.25f);
  const int px = static_cast<int>(pointer.x), py = height() - static_cast<int>(pointer.y);
  const Region knob{px - 10, py - 10, px + 10, py + 10};
  const PixelImage before = Frames(2, "joystick-before");
  EXPECT_EQ(CountNear(before, knob, kJoystick, 30), 0);

  input().Queue(InputEvent::PointerDown(pointer));
  const PixelImage held = Frames(2, "joystick-held");
  EXPECT_EQ(CountNear(held, knob, kJoystick, 30), Area(knob));
  // The base ring around the knob is drawn too, half transparent.
  const Region ring{px + 40, py - 5, px + 60, py + 5};
  EXPECT_EQ(CountNear(held, ring, kJoystick, 8), 0);
  EXPECT_GT(CountChanged(before, held, 20), Area(ring));

  input().Queue(InputEvent::PointerUp(pointer));
  const PixelImage released = Frames(2, "joystick-released");
  EXPECT_EQ(CountNear(released, knob, kJoystick, 30), 0);
}

TEST_F(CityPictureTest, AMovedTornadoChangesThePicture) {
  const PixelImage before = Frames(2, "tornado-before");
  scene.PlaceTornado({-3, 0, 7}, {-1, 0, 0.5f}, 40);
  const PixelImage after = Frames(1, "tornado-after");
  EXPECT_GT(CountChanged(before, after), width() * height() / 50);
}

TEST_F(CityPictureTest, TheProgressBarFillsFromTheLeftAndADisabledButtonIsTinted) {
  const PixelImage image = Frames(1, "interface");
  // The bar spans 800 of 1080 reference units, centred, 250 units down.
  const float scale = static_cast<float>(width()) / 1080;
  const int y = static_cast<int>(250 * scale);
  auto barX = [&](float fraction) { return static_cast<int>((140 + 800 * fraction) * scale); };
  const Color green{0.2f, 0.9f, 0.3f, 1};
  EXPECT_LE(Distance(image.At(barX(0.3f), y), green), 6);
  EXPECT_LE(Distance(image.At(barX(0.55f), y), green), 6);
  EXPECT_GT(Distance(image.At(barX(0.7f), y), green), 60);

  // The disabled button: greyed, so not the blue at all; interactable, the
  // full blue.
  const Color blue{0.2f, 0.6f, 1, 1};
  const int bx = static_cast<int>((540 + 300) * scale),
            by = height() - static_cast<int>(300 * scale);
  const int bxEdge = bx - static_cast<int>(120 * scale);  // left of the label text
  EXPECT_GT(Distance(image.At(bxEdge, by), blue), 30);
  const PixelImage::Pixel greyed = image.At(bxEdge, by);
  EXPECT_LE(std::abs(greyed.r - greyed.b), 24) << "no blue left in it";
  scene.button->SetInteractable(true);
  const PixelImage enabled = Frames(1, "interface-enabled");
  EXPECT_LE(Distance(enabled.At(bxEdge, by), blue), 4);
}

TEST_F(CityPictureTest, FivethousandPiecesCostNoMoreDrawCallsThanFifty) {
  // A few frames in, so that the debris particles are flying in both.
  Frames(3, "pieces-400");
  const FrameStats few = renderer_->stats();
  const std::shared_ptr<Material> piece = Material::Create("More", {0.9f, 0.3f, 0.3f, 1});
  for (int i = 0; i < 5000; ++i) {
    AddMesh(world, "Piece", MeshShape::Cube, piece,
            {static_cast<float>(i % 100) * 0.3f - 15, 0.1f, static_cast<float>(i / 100) * 0.3f},
            {0.2f, 0.2f, 0.2f});
  }
  Frames(1, "pieces-5400");
  const FrameStats many = renderer_->stats();
  // One more batch (the new material): one scene draw and one shadow draw.
  EXPECT_EQ(many.drawCalls, few.drawCalls + 2);
  // The lit pass draws the new pieces in view; the others are listed only
  // for the shadow map.
  const MeshBatch* added = nullptr;
  for (const MeshBatch& b : renderer_->lastFrame().batches)
    if (b.material == piece.get()) added = &b;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(many.instances, few.instances + added->inView());
  EXPECT_GT(added->inView(), 2500);
  EXPECT_LE(added->count, 5000);
  renderer_->options().drawEachObject = true;
  Frames(1, "pieces-each");
  EXPECT_GT(renderer_->stats().drawCalls, 2 * many.instances);
}

}  // namespace
}  // namespace RenderTest
