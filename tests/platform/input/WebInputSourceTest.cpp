// The page's touch, mouse and key events as the game sees them: one primary
// pointer (first finger, or the left button), made-up mouse events during a
// touch ignored, repeats ignored, everything released when the page hides.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.hpp"
#include "platform/input/WebInputSource.hpp"

namespace Platform {
namespace {

class WebInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 390 x 844 CSS-pixel canvas drawn at device pixel ratio 2.
    source.SetMapping({Vector2(390, 844), Vector2(780, 1688)});
  }
  std::vector<InputEvent> Take() {
    std::vector<InputEvent> out;
    source.Poll(world, out);
    return out;
  }
  World world;
  WebInputSource source;
};

TEST_F(WebInputSourceTest, FirstFingerIsThePointerInDrawablePixelsFromTheBottomLeft) {
  source.TouchStart(7, 10, 4);
  source.TouchStart(8, 300, 300);  // a second finger: ignored
  source.TouchMove(8, 310, 310);
  source.TouchMove(7, 20, 44);
  source.MouseButton(0, true, 20, 44);  // the browser's mouse copy of the touch
  source.MouseMove(25, 50);
  source.TouchEnd(8, 310, 310);
  source.TouchEnd(7, 30, 844);
  const std::vector<InputEvent> want = {InputEvent::PointerDown({20, 1680}),
                                        InputEvent::PointerMove({40, 1600}),
                                        InputEvent::PointerUp({60, 0})};
  EXPECT_EQ(Take(), want);
  // Once the first finger lifts, a new touch is the pointer again.
  source.TouchStart(8, 0, 0);
  EXPECT_EQ(Take(), std::vector<InputEvent>{InputEvent::PointerDown({0, 1688})});
}

TEST_F(WebInputSourceTest, LeftMouseButtonPressesOnceAndOtherButtonsDoNothing) {
  source.MouseButton(2, true, 1, 1);
  source.MouseButton(0, true, 1, 1);
  source.MouseButton(0, true, 1, 1);
  source.TouchStart(1, 5, 5);  // a finger while the mouse is down: ignored
  source.MouseMove(2, 2);
  source.MouseButton(0, false, 2, 2);
  const std::vector<InputEvent> want = {InputEvent::PointerDown({2, 1686}),
                                        InputEvent::PointerMove({4, 1684}),
                                        InputEvent::PointerUp({4, 1684})};
  EXPECT_EQ(Take(), want);
}

TEST_F(WebInputSourceTest, KeysByCodeWithoutRepeatsAndReleasedWhenThePageHides) {
  struct Case {
    const char* code;
    Key key;
  };
  const Case cases[] = {{"KeyA", Key::A},
                        {"KeyZ", Key::Z},
                        {"Digit0", Key::Alpha0},
                        {"Digit9", Key::Alpha9},
                        {"Space", Key::Space},
                        {"Escape", Key::Escape},
                        {"Enter", Key::Return},
                        {"NumpadEnter", Key::Return},
                        {"ArrowLeft", Key::LeftArrow},
                        {"ArrowDown", Key::DownArrow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_TRUE(source.KeyChange(c.code, true, false));
    EXPECT_TRUE(source.KeyChange(c.code, true, true));
    EXPECT_TRUE(source.KeyChange(c.code, false, false));
    EXPECT_EQ(Take(),
              (std::vector<InputEvent>{InputEvent::KeyDown(c.key), InputEvent::KeyUp(c.key)}));
  }
  for (const char* unknown : {"KeyAA", "Key", "Digit", "F13", "ShiftLeft", ""})
    EXPECT_FALSE(source.KeyChange(unknown, true, false)) << unknown;
  // Released without a press (held before the page had focus): no event.
  source.KeyChange("KeyQ", false, false);
  EXPECT_TRUE(Take().empty());

  source.KeyChange("KeyW", true, false);
  source.TouchStart(3, 0, 844);
  Take();
  source.ReleaseAll();
  source.TouchMove(3, 5, 5);  // the finger no longer counts
  const std::vector<InputEvent> want = {InputEvent::PointerUp({0, 0}), InputEvent::KeyUp(Key::W)};
  EXPECT_EQ(Take(), want);
  source.ReleaseAll();
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace Platform
