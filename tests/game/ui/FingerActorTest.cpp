// The pointer hand: it follows the pointer in the canvas's units, B shows
// and N hides it, and it tilts to its pressed pose and back; all of it
// whether the hand is shown or not.
#include <gtest/gtest.h>

#include "game/ui/FingerActor.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/base/FlowScene.hpp"

namespace {

using Game::Actors::FingerActor;
using Platform::InputEvent;

// A world with just enough in it to run the hand: a level manager, a canvas laid out for
// 1080x1920, and the hand with its image as a child. The world owns the objects; `hand` only
// points into it, so it is good for as long as the scene lives.
struct HandScene {
  explicit HandScene(int screenWidth = 540, int screenHeight = 960) {
    Platform::Screen::Of(world).Resize(screenWidth, screenHeight);
    world.LoadFirstScene([&](Platform::World& w) {
      w.CreateGameObject("LevelManager").AddComponent<FlowTest::LevelManager>();
      auto& canvas = w.CreateGameObject("Canvas").AddComponent<Platform::Canvas>();
      canvas.SetReferenceSize({1080, 1920});
      Platform::GameObject& layer = w.CreateGameObject("HandLayer", &canvas.transform());
      auto& layerRect = Platform::RectTransform::Of(layer);
      // Stretched over the whole canvas, so the layer's bottom-left corner is the canvas's own.
      layerRect.SetAnchors({0, 0}, {1, 1});
      layerRect.SetSizeDelta({0, 0});
      Platform::GameObject& root = w.CreateGameObject("Hand", &layer.transform());
      auto& rootRect = Platform::RectTransform::Of(root);
      // Both anchors sit in the bottom-left corner, so the anchored position counts from the
      // screen's origin and can be compared with the pointer's.
      rootRect.SetAnchors({0, 0}, {0, 0});
      hand = &root.AddComponent<FingerActor>();
      Platform::GameObject& image = w.CreateGameObject("HandImage", &root.transform());
      image.AddComponent<Platform::Image>().SetRaycastTarget(false);
      // Only the image is switched off. The root with the FingerActor stays active, which is what
      // lets a hidden hand go on following.
      image.SetActive(false);
      hand->finger = image;
      hand->fingerRectTransform = Platform::RectTransform::Of(image);
    });
    world.Step();
  }
  // Queues all the events before a single step, so they fall into the same frame in the order
  // given.
  void Frame(std::initializer_list<InputEvent> events) {
    for (const InputEvent& e : events) Platform::InputService::Of(world).Queue(e);
    world.Step();
  }
  Platform::Vector2 At() const { return hand->rectTransform->anchoredPosition(); }
  bool Shown() const { return hand->finger->IsActiveSelf(); }
  // Compares rotations, not Euler numbers, since 350 and -10 degrees are the same turn.
  float DegreesFrom(const Platform::Vector3& euler) const {
    return Platform::Math::Angle(hand->fingerRectTransform->transform().localRotation(),
                                 Platform::Math::Euler(euler));
  }

  // Declared before the world, so it is destroyed after it and outlives whatever the world logs on
  // its way down.
  Platform::CapturingLogSink log;
  Platform::World world;
  FingerActor* hand = nullptr;
};

TEST(FingerActorTest, TheHandSitsAtThePointerInCanvasUnits) {
  struct Row {
    int width, height;
    Platform::Vector2 pointer, expected;
  };
  // Each screen has the layout's 9:16 shape, so one factor serves both axes: 1080 / 540 = 2 turns
  // 100 into 200, and 1080 / 2160 = 0.5 turns 540 into 270.
  const Row rows[] = {{540, 960, {100, 50}, {200, 100}},  // half the layout: 2 units a pixel
                      {1080, 1920, {100, 50}, {100, 50}},
                      {540, 960, {0, 0}, {0, 0}},
                      {2160, 3840, {540, 960}, {270, 480}}};
  for (const Row& row : rows) {
    HandScene scene(row.width, row.height);
    scene.Frame({InputEvent::PointerMove(row.pointer)});
    EXPECT_NEAR(scene.At().x, row.expected.x, 1e-3f) << row.width;
    EXPECT_NEAR(scene.At().y, row.expected.y, 1e-3f) << row.width;
  }
}

TEST(FingerActorTest, BShowsNHidesAndTheHiddenHandStillFollows) {
  HandScene scene;
  EXPECT_FALSE(scene.Shown());
  scene.Frame({InputEvent::PointerMove({100, 50})});
  EXPECT_NEAR(scene.At().x, 200, 1e-3f) << "moved while hidden";
  scene.Frame({InputEvent::KeyDown(Platform::Key::B), InputEvent::KeyUp(Platform::Key::B)});
  EXPECT_TRUE(scene.Shown());
  scene.Frame({InputEvent::KeyDown(Platform::Key::N)});
  EXPECT_FALSE(scene.Shown());
  // N is released first so that its second KeyDown is a new press.
  scene.Frame({InputEvent::KeyUp(Platform::Key::N), InputEvent::KeyDown(Platform::Key::B),
               InputEvent::KeyDown(Platform::Key::N)});
  EXPECT_FALSE(scene.Shown()) << "B then N in one frame: hidden";
}

TEST(FingerActorTest, PressTiltsTheHandAndReleaseBringsItBack) {
  HandScene scene;
  const FingerActor& hand = *scene.hand;
  scene.Frame({InputEvent::PointerDown({100, 100})});
  scene.world.StepFrames(8);
  EXPECT_LT(scene.DegreesFrom(hand.clickedRotation), 0.1f) << "pressed pose, hidden or not";
  scene.Frame({InputEvent::PointerUp({100, 100})});
  scene.world.StepFrames(8);
  EXPECT_LT(scene.DegreesFrom(hand.initialRotation), 0.1f) << "rest pose";
}

// Press and release in one frame start both tilts, the pressed one first:
// both run, and the later one (back to rest) has the last word.
TEST(FingerActorTest, PressAndReleaseInOneFrameStartBothTilts) {
  {
    HandScene scene;
    scene.Frame({InputEvent::PointerDown({10, 10}), InputEvent::PointerUp({10, 10})});
    // Kill returns how many tweens it stopped, so 2 means both tilts were running. It also ends
    // them, hence the fresh scene below.
    EXPECT_EQ(Platform::Tweens::Kill(scene.hand->fingerRectTransform->transform()), 2);
  }
  HandScene scene;
  // Overwrites the pose the scene started in, so the rest pose at the end has to come from the
  // tilts.
  scene.hand->fingerRectTransform->transform().SetLocalEulerAngles({0, 90, 0});
  scene.Frame({InputEvent::PointerDown({10, 10}), InputEvent::PointerUp({10, 10})});
  scene.world.StepFrames(8);
  EXPECT_LT(scene.DegreesFrom(scene.hand->initialRotation), 0.1f);
}

}  // namespace
