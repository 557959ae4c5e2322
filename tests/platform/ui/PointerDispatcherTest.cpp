// Pointer delivery to the interface: who takes a press, who hears its drags
// and release, when a button clicks, and what hidden, covered or
// non-interactable things do.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ClickTarget.hpp"
#include "platform/ui/DragTarget.hpp"
#include "platform/ui/PointerDispatcher.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/ui/PointerUpTarget.hpp"
#include "platform/ui/ScreenPoints.hpp"
#include "platform/ui/Text.hpp"

namespace {

using namespace UiTest;

std::string At(const Vector2& p) {
  return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

// Records "<object> <event> <position>" for every pointer callback.
class Pad : public Component,
            public PointerDownTarget,
            public DragTarget,
            public PointerUpTarget,
            public ClickTarget {
 public:
  std::vector<std::string>* log = nullptr;
  void PointerDown(PointerEvent& e) override { Add("down", e.position); }
  void Drag(PointerEvent& e) override { Add("drag", e.position, " d" + At(e.delta)); }
  void PointerUp(PointerEvent& e) override { Add("up", e.position); }
  void Click(PointerEvent& e) override { Add("click", e.position); }

 private:
  void Add(const char* what, const Vector2& p, const std::string& more = "") {
    log->push_back(name() + " " + what + " " + At(p) + more);
  }
};

class PointerDispatcherTest : public UiScene {
 protected:
  PointerDispatcherTest() : canvas(MakeCanvas()) {}

  // A pad image of 200 x 200 units (100 x 100 pixels) centred at the screen
  // pixel `centre`.
  Pad& MakePad(const std::string& name, Vector2 centre, Transform* parent = nullptr) {
    Image& img = MakeImage(name, parent ? *parent : canvas.transform(),
                           (centre - Vector2(270, 480)) * 2.0f, {200, 200});
    Pad& pad = img.gameObject().AddComponent<Pad>();
    pad.log = &events;
    return pad;
  }
  Button& MakeButton(const std::string& name, Vector2 centre, int* clicks) {
    Image& img =
        MakeImage(name, canvas.transform(), (centre - Vector2(270, 480)) * 2.0f, {200, 200});
    Button& b = img.gameObject().AddComponent<Button>();
    b.clicked().Connect([clicks] { ++*clicks; });
    return b;
  }
  void Frame(std::initializer_list<InputEvent> frameEvents) {
    for (const InputEvent& e : frameEvents) input().Queue(e);
    world.Step();
  }
  void Tap(Vector2 p) { Frame({InputEvent::PointerDown(p), InputEvent::PointerUp(p)}); }

  Canvas& canvas;
  std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

// The joystick's contract: the object that took the press hears every drag
// (one per frame that moved, with the movement since the last) and the
// release, even far outside its own rectangle; no click then.
TEST_F(PointerDispatcherTest, PressTargetKeepsDragsAndReleaseWhenThePointerLeaves) {
  MakePad("stick", {100, 100});
  MakePad("other", {400, 400});
  Frame({InputEvent::PointerDown({100, 100})});
  Frame({InputEvent::PointerMove({120, 100}), InputEvent::PointerMove({130, 110})});
  Frame({});                                     // still: no drag
  Frame({InputEvent::PointerMove({130, 110})});  // same place: no drag
  Frame({InputEvent::PointerMove({400, 400})});  // over "other"
  Frame({InputEvent::PointerUp({400, 400})});
  EXPECT_EQ(events, (Strings{"stick down 100,100", "stick drag 130,110 d30,10",
                             "stick drag 400,400 d270,290", "stick up 400,400"}));
}

// Down, moves and up inside one frame still arrive in order, the pending drag
// before the release.
TEST_F(PointerDispatcherTest, WholeGestureInOneFrameArrivesInOrder) {
  MakePad("pad", {100, 100});
  Frame({InputEvent::PointerDown({100, 100}), InputEvent::PointerMove({110, 100}),
         InputEvent::PointerMove({120, 100}), InputEvent::PointerUp({120, 100}),
         InputEvent::PointerDown({90, 90})});
  Frame({InputEvent::PointerUp({90, 90})});
  EXPECT_EQ(events,
            (Strings{"pad down 100,100", "pad drag 120,100 d20,0", "pad up 120,100",
                     "pad click 120,100", "pad down 90,90", "pad up 90,90", "pad click 90,90"}));
}

TEST_F(PointerDispatcherTest, ButtonClicksOnlyWhenReleasedOverItWhileInteractable) {
  int clicks = 0;
  Button& button = MakeButton("play", {270, 480}, &clicks);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);

  // Pressed, slid off and released elsewhere: no click.
  Frame({InputEvent::PointerDown({270, 480})});
  EXPECT_TRUE(button.isPressed());
  Frame({InputEvent::PointerMove({500, 900})});
  Frame({InputEvent::PointerUp({500, 900})});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.isPressed());

  // Slid off and back on before the release: a click.
  Frame({InputEvent::PointerDown({270, 480}), InputEvent::PointerMove({500, 900})});
  Frame({InputEvent::PointerMove({275, 485}), InputEvent::PointerUp({275, 485})});
  EXPECT_EQ(clicks, 2);

  // Pressed elsewhere and released over the button: no click.
  Frame({InputEvent::PointerDown({10, 10})});
  Frame({InputEvent::PointerUp({270, 480})});
  EXPECT_EQ(clicks, 2);

  button.SetInteractable(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 2);
  // Made interactable during the press: the release counts.
  Frame({InputEvent::PointerDown({270, 480})});
  button.SetInteractable(true);
  Frame({InputEvent::PointerUp({270, 480})});
  EXPECT_EQ(clicks, 3);
}

// A non-interactable button still covers what is under it.
TEST_F(PointerDispatcherTest, NonInteractableButtonDoesNothingAndBlocks) {
  MakePad("below", {270, 480});
  int clicks = 0;
  Button& button = MakeButton("upgrade", {270, 480}, &clicks);
  button.SetInteractable(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(events.empty()) << events.front();
}

// Later siblings draw on top and take the pointer; raycastTarget false lets
// it through to the one below; canvases stack by sort order, overlays above
// camera canvases.
TEST_F(PointerDispatcherTest, TopmostRaycastTargetTakesThePress) {
  MakePad("back", {270, 480});
  Pad& front = MakePad("front", {270, 480});
  Tap({270, 480});
  EXPECT_EQ(events, (Strings{"front down 270,480", "front up 270,480", "front click 270,480"}));

  events.clear();
  front.Get<Image>()->SetRaycastTarget(false);
  Tap({270, 480});
  EXPECT_EQ(events, (Strings{"back down 270,480", "back up 270,480", "back click 270,480"}));

  // A second canvas with a higher order covers the first; the lower one
  // wins back when its order is raised above.
  events.clear();
  Canvas& popup = MakeCanvas("Popup");
  popup.SetSortingOrder(5);
  MakePad("popup", {270, 480}, &popup.transform());
  Tap({270, 480});
  canvas.SetSortingOrder(6);
  Tap({270, 480});
  // A camera canvas lies under every overlay whatever its order.
  popup.SetRenderMode(RenderMode::ScreenSpaceCamera);
  popup.SetWorldCamera(&MakeCamera({0, 0, 0}));
  popup.SetSortingOrder(100);
  canvas.SetSortingOrder(0);
  Tap({270, 480});
  EXPECT_EQ(events, (Strings{"popup down 270,480", "popup up 270,480", "popup click 270,480",
                             "back down 270,480", "back up 270,480", "back click 270,480",
                             "back down 270,480", "back up 270,480", "back click 270,480"}));
}

// A press on a button's label goes to the button, the nearest parent that
// handles it; a graphic with no handler above it swallows the press.
TEST_F(PointerDispatcherTest, PressGoesToTheNearestParentWithAHandler) {
  int clicks = 0;
  Button& button = MakeButton("buy", {270, 480}, &clicks);
  GameObject& label = world.CreateGameObject("price", &button.transform());
  label.AddComponent<RectTransform>().SetSizeDelta({100, 50});
  label.AddComponent<Text>().SetText("250");
  MakePad("under", {270, 480 - 60});
  Image& cover = MakeImage("cover", canvas.transform(), {0, -120}, {50, 50});  // no handler

  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  Tap({270, 420});  // on the cover, over "under"
  EXPECT_TRUE(events.empty());
  cover.gameObject().SetActive(false);
  Tap({270, 420});
  EXPECT_EQ(events, (Strings{"under down 270,420", "under up 270,420", "under click 270,420"}));
}

// Hidden objects take nothing, the press falls through to what is visible;
// an object hidden during its press hears nothing more, even its release;
// a destroyed one likewise.
TEST_F(PointerDispatcherTest, InactiveObjectsGetNoEvents) {
  MakePad("below", {270, 480});
  Pad& top = MakePad("top", {270, 480});
  top.gameObject().SetActive(false);
  Tap({270, 480});
  EXPECT_EQ(events, (Strings{"below down 270,480", "below up 270,480", "below click 270,480"}));

  events.clear();
  top.gameObject().SetActive(true);
  Frame({InputEvent::PointerDown({270, 480})});
  top.gameObject().SetActive(false);
  Frame({InputEvent::PointerMove({280, 480})});
  Frame({InputEvent::PointerUp({280, 480})});
  EXPECT_EQ(events, (Strings{"top down 270,480"}));

  events.clear();
  top.gameObject().SetActive(true);
  Frame({InputEvent::PointerDown({270, 480})});
  world.Destroy(top.gameObject());
  Frame({});  // destruction takes effect at the end of this frame
  Frame({InputEvent::PointerMove({280, 480})});
  Frame({InputEvent::PointerUp({280, 480})});
  EXPECT_EQ(events, (Strings{"top down 270,480"}));

  // A whole canvas switched off, and a disabled handler component.
  events.clear();
  Pad& bottom = *world.Find("below")->Get<Pad>();
  bottom.SetEnabled(false);
  Tap({270, 480});
  bottom.SetEnabled(true);
  canvas.gameObject().SetActive(false);
  Tap({270, 480});
  EXPECT_TRUE(events.empty()) << events.front();
}

// A throwing handler is logged with its name and the frame goes on: the
// other handlers of the press still run.
TEST_F(PointerDispatcherTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
  struct Thrower : Component, PointerDownTarget {
    void PointerDown(PointerEvent&) override { throw std::runtime_error("boom"); }
  };
  CapturingLogSink log;
  Pad& pad = MakePad("pad", {270, 480});
  pad.gameObject().AddComponent<Thrower>();
  Tap({270, 480});
  EXPECT_EQ(events, (Strings{"pad down 270,480", "pad up 270,480", "pad click 270,480"}));
  EXPECT_EQ(log.Count(LogType::Error, "PointerDown"), 1);
  EXPECT_TRUE(log.Contains("boom"));
}

// Event data as the joystick reads it: press position and, on a camera
// canvas, the camera to convert points through.
TEST_F(PointerDispatcherTest, EventDataCarriesPressPositionAndCamera) {
  struct Probe : Component, PointerDownTarget, DragTarget {
    PointerEvent last;
    void PointerDown(PointerEvent& e) override { last = e; }
    void Drag(PointerEvent& e) override { last = e; }
  };
  Camera& cam = MakeCamera({0, 0, 0});
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&cam);
  Image& img = MakeImage("stick", canvas.transform(), {0, 0}, {200, 200});
  Probe& probe = img.gameObject().AddComponent<Probe>();
  Frame({InputEvent::PointerDown({270, 480})});
  EXPECT_EQ(probe.last.pressEventCamera, &cam);
  EXPECT_EQ(probe.last.pointerPress, &img.gameObject());
  EXPECT_EQ(probe.last.pointerCurrentRaycast.graphic, &img);
  Frame({InputEvent::PointerMove({300, 500})});
  EXPECT_EQ(probe.last.pressPosition, Vector2(270, 480));
  EXPECT_EQ(probe.last.position, Vector2(300, 500));
  EXPECT_EQ(probe.last.delta, Vector2(30, 20));
  EXPECT_TRUE(probe.last.dragging);
  EXPECT_EQ(probe.last.pointerDrag, &img.gameObject());
  EXPECT_TRUE(PointerDispatcher::Of(world).isPressed());
}

// The steering joystick's arithmetic, on both screen modes: the finger's
// offset from the background's screen point, over the radius in pixels
// (radius in canvas units times the scale factor), is the stick input.
TEST_F(PointerDispatcherTest, JoystickArithmeticHoldsOnOverlayAndCameraCanvas) {
  struct Stick : Component, PointerDownTarget, DragTarget {
    Canvas* canvas = nullptr;
    Vector2 input{0, 0};
    void PointerDown(PointerEvent& e) override { Drag(e); }
    void Drag(PointerEvent& e) override {
      Camera* cam =
          canvas->renderMode() == RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr;
      RectTransform& background = *Get<RectTransform>();
      const Vector2 centre = ScreenPointOf(cam, transform().position());
      const Vector2 radius = background.sizeDelta() * 0.5f;
      input = (e.position - centre) / (radius * canvas->scaleFactor());
    }
  };
  Image& background = MakeImage("background", canvas.transform(), {0, -600}, {300, 300});
  Stick& stick = background.gameObject().AddComponent<Stick>();
  stick.canvas = &canvas;
  // The background's centre is at pixel (270, 180); its radius is 75 pixels.
  auto drag = [&](Vector2 to) {
    Frame({InputEvent::PointerDown({270, 180})});
    Frame({InputEvent::PointerMove(to), InputEvent::PointerUp(to)});
    return stick.input;
  };
  for (bool onCamera : {false, true}) {
    if (onCamera) {
      canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
      canvas.SetWorldCamera(&MakeCamera({3, 4, 5}));
    }
    const std::string mode = onCamera ? "camera" : "overlay";
    ExpectNear(drag({345, 180}), {1, 0}, 1e-3f, mode + " rim right");
    ExpectNear(drag({270, 142.5f}), {0, -0.5f}, 1e-3f, mode + " half down");
    ExpectNear(drag({570, 480}), {4, 4}, 1e-3f, mode + " far off the pad");
  }
}

}  // namespace
