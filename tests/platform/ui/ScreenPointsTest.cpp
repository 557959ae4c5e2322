// Screen points to layout rectangles and back, through an overlay canvas
// (world units are pixels) and through a screen-space-camera canvas (a plane
// in front of a camera): the joystick measures the finger this way.
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/ScreenPoints.hpp"

namespace {

using namespace UiTest;

using ScreenPointsTest = UiScene;

struct PointCase {
  Vector2 screen;
  Vector2 local;  // in the 200 x 200 rectangle centred 300 units below the canvas centre
  bool inside;
};
// The rectangle's centre is at screen (270, 330): 300 units = 150 pixels below 480.
const PointCase kPoints[] = {
    {{270, 330}, {0, 0}, true},
    {{320, 380}, {100 - 0.0f, 100}, false},  // the top-right corner is outside (max edge)
    {{319, 379}, {98, 98}, true},
    {{220, 280}, {-100, -100}, true},
    {{0, 0}, {-540, -660}, false},
    {{540, 960}, {540, 1260}, false},
};

TEST_F(ScreenPointsTest, ScreenToLocalThroughAHalfScaleOverlay) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeRect("pad", canvas.transform(), {0, -300}, {200, 200});
  for (const PointCase& p : kPoints) {
    Vector2 local{-1, -1};
    ASSERT_TRUE(ScreenToLocalPoint(r, p.screen, nullptr, local));
    ExpectNear(local, p.local, 1e-3f, "overlay");
    EXPECT_EQ(RectContainsScreenPoint(r, p.screen, nullptr), p.inside)
        << p.screen.x << "," << p.screen.y;
  }
  ExpectNear(ScreenPointOf(nullptr, r.transform().position()), {270, 330}, 1e-3f,
             "no camera: world x, y");
}

// The same layout on a camera canvas gives the same answers: the canvas fills
// the camera's view whatever the lens, and a scaled, rotated rectangle still
// converts into its own units.
TEST_F(ScreenPointsTest, ScreenToLocalThroughACameraCanvas) {
  struct Lens {
    const char* what;
    bool orthographic;
    float fov;
    float distance;
  };
  for (const Lens& lens :
       {Lens{"perspective 60", false, 60, 100}, Lens{"perspective 30", false, 30, 7},
        Lens{"orthographic", true, 60, 50}}) {
    World w;
    Screen::Of(w).Resize(540, 960);
    GameObject& camObject = w.CreateGameObject("cam");
    camObject.transform().SetPositionAndRotation({10, 20, -30}, Math::Euler(15, 40, 0));
    Camera& cam = camObject.AddComponent<Camera>();
    cam.SetOrthographic(lens.orthographic);
    cam.SetFieldOfView(lens.fov);
    cam.SetOrthographicSize(9);
    GameObject& canvasObject = w.CreateGameObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetReferenceSize({1080, 1920});
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetPlaneDistance(lens.distance);
    canvas.SetWorldCamera(&cam);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f) << lens.what;
    EXPECT_EQ(canvas.eventCamera(), &cam);

    GameObject& o = w.CreateGameObject("pad", &canvasObject.transform());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetSizeDelta({200, 200});
    r.SetAnchoredPosition({0, -300});
    for (const PointCase& p : kPoints) {
      Vector2 local{-1, -1};
      ASSERT_TRUE(ScreenToLocalPoint(r, p.screen, &cam, local)) << lens.what;
      ExpectNear(local, p.local, 0.05f, lens.what);
    }
    ExpectNear(ScreenPointOf(&cam, r.transform().position()), {270, 330}, 0.01f, lens.what);

    // A canvas nested under the camera canvas answers with the root's mode,
    // camera and scale, whatever it holds itself.
    GameObject& nestedObject = w.CreateGameObject("nested", &canvasObject.transform());
    nestedObject.AddComponent<RectTransform>();
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(nested.renderMode(), RenderMode::ScreenSpaceCamera) << lens.what;
    EXPECT_EQ(nested.worldCamera(), &cam) << lens.what;
    EXPECT_EQ(nested.eventCamera(), &cam) << lens.what;
    EXPECT_FLOAT_EQ(nested.scaleFactor(), 0.5f) << lens.what;

    // Doubled and turned a quarter: a screen point 50 px right of the centre
    // is 50 units along the rectangle's -y.
    r.SetLocalScale({2, 2, 2});
    r.transform().SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    ASSERT_TRUE(ScreenToLocalPoint(r, {320, 330}, &cam, local));
    ExpectNear(local, {0, -50}, 0.05f, lens.what);
  }
}

TEST_F(ScreenPointsTest, NoPointWhenTheRayMissesThePlane) {
  Camera& cam = MakeCamera({0, 0, 0});  // looking along +z
  GameObject& o = world.CreateGameObject("wall");
  RectTransform& r = o.AddComponent<RectTransform>();
  Vector2 local;
  o.transform().SetPosition({0, 0, -10});  // behind the camera
  EXPECT_FALSE(ScreenToLocalPoint(r, {270, 480}, &cam, local));
  o.transform().SetPositionAndRotation({0, 0, 10}, Math::Euler(0, 90, 0));  // edge-on
  EXPECT_FALSE(ScreenToLocalPoint(r, {270, 480}, &cam, local));
  o.transform().SetRotation(Math::Identity());
  EXPECT_TRUE(ScreenToLocalPoint(r, {270, 480}, &cam, local));
  ExpectNear(local, {0, 0}, 1e-4f, "straight ahead");
}

}  // namespace
