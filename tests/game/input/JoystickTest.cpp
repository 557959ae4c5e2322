// The joystick family through the real input path: pointer events queued on
// the InputService reach the joystick through the pointer dispatcher, on an
// overlay canvas the size of the default screen (scale 1). The background is
// 200 px across (radius 100) with its centre at screen (540, 960).
#include <gtest/gtest.h>

#include <cmath>

#include "game/input/DynamicJoystick.hpp"
#include "game/input/FloatingJoystick.hpp"
#include "game/input/VariableJoystick.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/game/PlayWorld.hpp"

using Platform::Vector2;
using PlayTest::PlayWorld;

namespace {

constexpr float kRadius = 100;
const Vector2 kCentre{540, 960};

// Builds Canvas, Joystick, Background and Handle, each the child of the one before, and adds the
// joystick component to the area. With inCanvas false the top object is still there but carries no
// Canvas component.
template <class T>
T& PlaceJoystick(Platform::World& w, bool inCanvas = true) {
  Platform::GameObject& canvas = w.CreateGameObject("Canvas");
  if (inCanvas) {
    canvas.AddComponent<Platform::Canvas>().SetReferenceSize({1080, 1920});
  }
  Platform::GameObject& area = w.CreateGameObject("Joystick", &canvas.transform());
  auto& areaRect = Platform::RectTransform::Of(area);
  // Anchors on opposite corners with a size delta of zero stretch the area over its whole parent,
  // so a press anywhere on the screen lands on it.
  areaRect.SetAnchors({0, 0}, {1, 1});
  areaRect.SetSizeDelta({0, 0});
  // Fully transparent, but it gives the pointer something to hit across the area.
  area.AddComponent<Platform::Image>().SetColor(Platform::Color::clear());
  Platform::GameObject& bg = w.CreateGameObject("Background", &area.transform());
  auto& bgRect = Platform::RectTransform::Of(bg);
  // Both anchors sit in the lower left corner, so at scale 1 the anchored position equals screen
  // pixels. The tests can then compare it directly with finger positions.
  bgRect.SetAnchors({0, 0}, {0, 0});
  bgRect.SetSizeDelta({2 * kRadius, 2 * kRadius});
  bgRect.SetAnchoredPosition(kCentre);
  Platform::GameObject& handle = w.CreateGameObject("Handle", &bg.transform());
  auto& handleRect = Platform::RectTransform::Of(handle);
  handleRect.SetSizeDelta({50, 50});
  handleRect.SetAnchoredPosition({7, 7});  // set-up centres it
  // The component is added before its two references are assigned, so its set-up has to run later
  // than this call, once background and handle are known.
  auto& stick = area.AddComponent<T>();
  stick.background = bgRect;
  stick.handle = handleRect;
  return stick;
}

// Each call queues one event and steps one frame, so the joystick has already reacted when the
// call returns and the test can check at once.
struct Touch {
  PlayWorld& scene;
  void Down(Vector2 at) { Send(Platform::InputEvent::PointerDown(at)); }
  void Move(Vector2 at) { Send(Platform::InputEvent::PointerMove(at)); }
  void Up(Vector2 at) { Send(Platform::InputEvent::PointerUp(at)); }
  void Send(const Platform::InputEvent& e) {
    Platform::InputService::Of(scene.world).Queue(e);
    scene.world.Step(PlayTest::kFrame);
  }
};

// The listener stores (vertical, horizontal); this swaps them into (x, y). With nothing published
// it returns (99, 99), far outside the range of a direction, so that silence cannot pass for a
// published zero.
Vector2 Last(const PlayWorld& scene) {
  const auto& s = scene.listener->steering;
  return s.empty() ? Vector2(99, 99) : Vector2(s.back().second, s.back().first);
}

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

}  // namespace

TEST(JoystickTest, TheSteeringIsTheUnitDirectionWhateverTheHandleShows) {
  struct Case {
    const char* what;
    float deadZone;
    AxisOptions axes;
    Vector2 finger;     // offset from the centre, in radii
    Vector2 published;  // (horizontal, vertical) as pushed
    Vector2 handle;     // the handle's anchored position, pixels
  };
  // The axis option drops one component first. The rest, scaled to length 1, is published, while
  // the handle shows the offset times the radius of 100, held at the rim. So 0.3 puts the handle
  // at 30 and 3 at 100, not 300. For horizontal only, (0.05, 0.8) becomes (0.05, 0): direction (1,
  // 0), handle at 5.
  const Case cases[] = {
      {"inside the dead zone: handle centred, full direction",
       0.5f,
       AxisOptions::Both,
       {0.3f, 0},
       {1, 0},
       {0, 0}},
      {"far beyond the rim: handle clamped to the rim",
       0,
       AxisOptions::Both,
       {3, 0},
       {1, 0},
       {kRadius, 0}},
      {"just past the centre: the same direction",
       0,
       AxisOptions::Both,
       {0.01f, 0},
       {1, 0},
       {1, 0}},
      {"diagonal: a unit vector",
       0,
       AxisOptions::Both,
       {0.3f, 0.3f},
       {std::sqrt(0.5f), std::sqrt(0.5f)},
       {30, 30}},
      {"horizontal only, straight up: nothing",
       0,
       AxisOptions::Horizontal,
       {0, 0.8f},
       {0, 0},
       {0, 0}},
      {"horizontal only, up and a little right: right",
       0,
       AxisOptions::Horizontal,
       {0.05f, 0.8f},
       {1, 0},
       {5, 0}},
      {"vertical only, down and a little left: down",
       0,
       AxisOptions::Vertical,
       {-0.05f, -0.8f},
       {0, -1},
       {0, -80}},
      {"exactly on the centre: nothing", 0, AxisOptions::Both, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VariableJoystick* stick = nullptr;
    PlayWorld scene([&](Platform::World& w) { stick = &PlaceJoystick<VariableJoystick>(w); });
    // Set after start-up but before the first press, so the press already uses them.
    stick->deadZone = c.deadZone;
    stick->axisOptions = c.axes;
    Touch touch{scene};
    touch.Down(kCentre + c.finger * kRadius);
    ExpectNear(Last(scene), c.published, "on the press");
    // The added offset is zero, so the finger stays where it was pressed and the handle checked
    // next is where the press put it.
    touch.Move(kCentre + c.finger * kRadius + Vector2(0, 0.0f));
    ExpectNear(stick->handle->anchoredPosition(), c.handle, "handle");
    touch.Up(kCentre + c.finger * kRadius);
    ExpectNear(Last(scene), {0, 0}, "released");
    ExpectNear(stick->handle->anchoredPosition(), {0, 0}, "handle released");
  }
}

TEST(JoystickTest, EveryDragPublishesOnceAndReleaseAlwaysSendsZeros) {
  VariableJoystick* stick = nullptr;
  PlayWorld scene([&](Platform::World& w) { stick = &PlaceJoystick<VariableJoystick>(w); });
  Touch touch{scene};
  touch.Down(kCentre + Vector2(0, 50));
  touch.Move(kCentre + Vector2(50, 0));
  touch.Move(kCentre + Vector2(50, 0));  // no movement: no drag, nothing sent
  touch.Move(kCentre + Vector2(-50, 0));
  touch.Up(kCentre + Vector2(-50, 0));
  const auto& s = scene.listener->steering;
  // One for the press, two for the moves that changed position and one for the release make 4. The
  // assertion also ends the test before an index could run past the end.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0], std::make_pair(1.0f, 0.0f));  // [0] vertical, [1] horizontal
  EXPECT_EQ(s[1], std::make_pair(0.0f, 1.0f));
  EXPECT_EQ(s[2], std::make_pair(0.0f, -1.0f));
  EXPECT_EQ(s[3], std::make_pair(0.0f, 0.0f));  // Fixed mode too
  EXPECT_TRUE(stick->background->gameObject().IsActiveSelf()) << "Fixed keeps it shown";
}

// One joystick goes through all the modes in turn. The order matters: Fixed comes last, after two
// modes have moved the background, so that restoring its place has something to undo.
TEST(JoystickTest, PlacementModes) {
  VariableJoystick* stick = nullptr;
  PlayWorld scene([&](Platform::World& w) { stick = &PlaceJoystick<VariableJoystick>(w); });
  Touch touch{scene};
  Platform::RectTransform& bg = *stick->background;

  // Floating: hidden until the press, then under the finger.
  stick->SetMode(JoystickType::Floating);
  EXPECT_FALSE(bg.gameObject().IsActiveSelf());
  touch.Down({300, 400});
  EXPECT_TRUE(bg.gameObject().IsActiveSelf());
  ExpectNear(bg.anchoredPosition(), {300, 400}, "floating background under the finger");
  // The background jumps under the finger before the direction is measured, so the offset is zero
  // and so is the steering.
  ExpectNear(Last(scene), {0, 0}, "the press lands on the centre");
  touch.Up({300, 400});
  EXPECT_FALSE(bg.gameObject().IsActiveSelf());

  // Dynamic: 1.5 radii with a threshold of 1 pulls the background 0.5 radius.
  stick->SetMode(JoystickType::Dynamic);
  touch.Down({300, 400});
  // The finger ends at x = 450. The threshold allows 100 px from the centre, so the background
  // moves the other 50 px, from 300 to 350.
  touch.Move({300 + 1.5f * kRadius, 400});
  ExpectNear(bg.anchoredPosition(), {300 + 0.5f * kRadius, 400}, "dynamic background trails");
  ExpectNear(Last(scene), {1, 0}, "still the unit direction");
  touch.Up({300 + 1.5f * kRadius, 400});

  // Fixed again: back where the layout put it.
  stick->SetMode(JoystickType::Fixed);
  EXPECT_TRUE(bg.gameObject().IsActiveSelf());
  ExpectNear(bg.anchoredPosition(), kCentre, "fixed position restored");
}

TEST(JoystickTest, SnappingAndAbsoluteSettings) {
  struct Case {
    AxisOptions axes;
    Vector2 finger;  // in radii
    float horizontal, vertical;
  };
  // At 79 degrees the stick is close enough to sideways for the vertical to snap to 0, and at 11
  // close enough to up for the horizontal to do so. At 135 both stay. With a single axis the angle
  // plays no part and the sign decides, so (0.3, 0.6) gives a horizontal 1.
  const Case cases[] = {
      {AxisOptions::Both, {0.5f, 0.1f}, 1, 0},      // 79 degrees from up
      {AxisOptions::Both, {0.1f, 0.5f}, 0, 1},      // 11 degrees
      {AxisOptions::Both, {-0.5f, -0.5f}, -1, -1},  // 135 degrees
      {AxisOptions::Both, {0.4f, -0.9f}, 1, -1},    // 156 degrees: just inside 157.5
      {AxisOptions::Horizontal, {0.3f, 0.6f}, 1, 0}, {AxisOptions::Vertical, {0.3f, -0.2f}, 0, -1},
  };
  for (const Case& c : cases) {
    VariableJoystick* stick = nullptr;
    PlayWorld scene([&](Platform::World& w) { stick = &PlaceJoystick<VariableJoystick>(w); });
    stick->axisOptions = c.axes;
    stick->snapX = stick->snapY = true;
    Touch touch{scene};
    touch.Down(kCentre + c.finger * kRadius);
    // Compared exactly, without a tolerance, because a snapped axis is exactly -1, 0 or 1.
    EXPECT_EQ(stick->Horizontal(), c.horizontal) << c.finger.x << "," << c.finger.y;
    EXPECT_EQ(stick->Vertical(), c.vertical) << c.finger.x << "," << c.finger.y;
  }

  VariableJoystick* stick = nullptr;
  PlayWorld scene([&](Platform::World& w) { stick = &PlaceJoystick<VariableJoystick>(w); });
  // The setters drop the sign, so a negative setting reads back as its positive counterpart.
  stick->SetHandleRange(-2);
  stick->SetDeadZone(-0.3f);
  stick->SetMoveThreshold(-1.5f);
  EXPECT_EQ(stick->HandleRange(), 2);
  EXPECT_EQ(stick->DeadZone(), 0.3f);
  EXPECT_EQ(stick->MoveThreshold(), 1.5f);
}

TEST(JoystickTest, TheSimpleVariantsMoveTheirHandleAndPublishNothing) {
  FloatingJoystick* floating = nullptr;
  DynamicJoystick* dynamic = nullptr;
  PlayWorld scene([&](Platform::World& w) {
    floating = &PlaceJoystick<FloatingJoystick>(w);
    dynamic = &PlaceJoystick<DynamicJoystick>(w);
  });
  // Both stand hidden; the dynamic one was made last, so it is on top.
  EXPECT_FALSE(floating->background->gameObject().IsActiveSelf());
  EXPECT_FALSE(dynamic->background->gameObject().IsActiveSelf());
  Touch touch{scene};
  touch.Down({300, 400});
  // Two radii from the press with a threshold of one: the background follows by 100 px to x = 400,
  // which leaves the finger exactly one radius away and the handle at the rim.
  touch.Move({300 + 2 * kRadius, 400});
  EXPECT_TRUE(dynamic->background->gameObject().IsActiveSelf());
  ExpectNear(dynamic->background->anchoredPosition(), {300 + kRadius, 400}, "trails");
  ExpectNear(dynamic->handle->anchoredPosition(), {kRadius, 0}, "handle at the rim");
  touch.Up({300 + 2 * kRadius, 400});
  EXPECT_FALSE(dynamic->background->gameObject().IsActiveSelf());
  // The handle moved, yet the listener heard nothing, not even zeros on the release.
  EXPECT_TRUE(scene.listener->steering.empty());
}

TEST(JoystickTest, OutsideACanvasItSaysSoOnce) {
  // The joystick's parent has no Canvas component here. Loading and starting the scene is enough
  // to log the error, without any touch.
  PlayWorld scene([&](Platform::World& w) { PlaceJoystick<VariableJoystick>(w, false); });
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error, "The Joystick is not placed inside a canvas"),
            1);
}
