// SDL events to the game's input events, without a window: positions are
// flipped to a bottom-left origin and scaled to drawable pixels, touches and
// the mouse share the one primary pointer, and nothing stays held when the
// window loses focus.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/input/SdlInputSource.hpp"

using namespace Platform;

namespace {

// Builds a motion event or a button event, depending on type. The default which of 0 stands for a
// real mouse; passing SDL_TOUCH_MOUSEID makes the event one that SDL derived from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e;
  // SDL_Event is a union, so all of it is zeroed first; fields not set below then read as 0
  // instead of stack leftovers.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  // Motion and button events lay out their fields differently, so the position must go into the
  // member that type selects.
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Takes x and y as SDL gives them for touches: fractions of the window from 0 to 1 with y growing
// downwards, not pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks a key press that the system generates while the key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

class SdlInputSourceTest : public ::testing::Test {
 protected:
  // A window of 540 by 960 on a drawable of 1080 by 1920, so both axes scale by 2.
  SdlInputSourceTest() { source.SetMapping({{540, 960}, {1080, 1920}}); }
  // Drains the source: Poll hands over what Feed has queued since the last call, in order.
  std::vector<InputEvent> Take() {
    std::vector<InputEvent> out;
    source.Poll(world, out);
    return out;
  }
  World world;
  SdlInputSource source;
};

TEST_F(SdlInputSourceTest, MouseIsFlippedAndScaledToDrawablePixels) {
  EXPECT_TRUE(source.Feed(Mouse(SDL_MOUSEMOTION, 10, 10)));
  // The flip comes from the window height: y is (960 - 910) * 2 = 100 and x is 100 * 2 = 200.
  EXPECT_TRUE(source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 910)));
  // The right button is refused and must leave nothing in the queue, not even a move to its
  // position.
  EXPECT_FALSE(source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT)));
  EXPECT_TRUE(source.Feed(Mouse(SDL_MOUSEBUTTONUP, 540, 0)));
  EXPECT_EQ(Take(), (std::vector<InputEvent>{InputEvent::PointerMove({20, 1900}),
                                             InputEvent::PointerDown({200, 100}),
                                             InputEvent::PointerUp({1080, 1920})}));
  EXPECT_TRUE(Take().empty()) << "handed over once";
}

// The first finger is the pointer; a second finger and the mouse events SDL
// makes up from touches are not.
TEST_F(SdlInputSourceTest, FirstFingerIsThePrimaryPointer) {
  // Finger 7 becomes the pointer at (0.5 * 1080, (1 - 0.25) * 1920) = (540, 1440).
  EXPECT_TRUE(source.Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
  // If this were taken too, one touch would press the pointer twice.
  EXPECT_FALSE(source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(source.Feed(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
  EXPECT_FALSE(source.Feed(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f)));
  EXPECT_TRUE(source.Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)));
  // Lifting the second finger must not release the pointer that finger 7 still holds.
  EXPECT_FALSE(source.Feed(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f)));
  EXPECT_TRUE(source.Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)));
  EXPECT_EQ(Take(), (std::vector<InputEvent>{InputEvent::PointerDown({540, 1440}),
                                             InputEvent::PointerMove({540, 960}),
                                             InputEvent::PointerUp({540, 960})}));
}

TEST_F(SdlInputSourceTest, KeysWithoutRepeatsAndNothingHeldAfterFocusLoss) {
  EXPECT_TRUE(source.Feed(KeyEvent(SDL_KEYDOWN, SDLK_b)));
  // Feed returns true for a repeat although no event is queued, so its result does not mean that
  // something was added.
  EXPECT_TRUE(source.Feed(KeyEvent(SDL_KEYDOWN, SDLK_b, 1)));
  EXPECT_FALSE(source.Feed(KeyEvent(SDL_KEYDOWN, SDLK_F13)));
  // The keypad's Enter arrives as Key::Return, the same key as the main one.
  EXPECT_TRUE(source.Feed(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER)));
  EXPECT_TRUE(source.Feed(KeyEvent(SDL_KEYUP, SDLK_KP_ENTER)));
  EXPECT_TRUE(source.Feed(KeyEvent(SDL_KEYDOWN, SDLK_5)));
  EXPECT_TRUE(source.Feed(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480)));
  // Losing focus releases what is still held: first the pointer, at its last position (540, 960),
  // then B and 5. Return was released before and gets no second KeyUp.
  source.Feed(FocusLost());
  EXPECT_EQ(Take(), (std::vector<InputEvent>{
                        InputEvent::KeyDown(Key::B), InputEvent::KeyDown(Key::Return),
                        InputEvent::KeyUp(Key::Return), InputEvent::KeyDown(Key::Alpha5),
                        InputEvent::PointerDown({540, 960}), InputEvent::PointerUp({540, 960}),
                        InputEvent::KeyUp(Key::B), InputEvent::KeyUp(Key::Alpha5)}));
}

}  // namespace
