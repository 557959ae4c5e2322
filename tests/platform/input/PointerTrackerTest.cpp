// The one pointer both window input sources make from mouse and fingers: the
// first finger is the pointer, a second is ignored, lifting the first ends
// it, and mouse and touch mixed never make a second press.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/PointerTracker.hpp"

namespace Platform {
namespace {

using Events = std::vector<InputEvent>;

TEST(PointerTrackerTest, FirstFingerIsThePointerAndASecondIsIgnored) {
  PointerTracker pointer;
  Events out;
  EXPECT_TRUE(pointer.FingerDown(7, {10, 20}, out));
  EXPECT_FALSE(pointer.FingerDown(8, {300, 300}, out));
  EXPECT_FALSE(pointer.FingerMove(8, {310, 310}, out));
  EXPECT_TRUE(pointer.FingerMove(7, {12, 24}, out));
  EXPECT_FALSE(pointer.FingerUp(8, {310, 310}, out));  // the second lifts: still pressed
  EXPECT_TRUE(pointer.down());
  EXPECT_TRUE(pointer.FingerUp(7, {14, 28}, out));
  const Events want = {InputEvent::PointerDown({10, 20}), InputEvent::PointerMove({12, 24}),
                       InputEvent::PointerUp({14, 28})};
  EXPECT_EQ(out, want);
  EXPECT_FALSE(pointer.down());
}

TEST(PointerTrackerTest, LiftingTheFirstFingerEndsThePointerAndTheNextTouchStartsOne) {
  PointerTracker pointer;
  Events out;
  pointer.FingerDown(1, {0, 0}, out);
  pointer.FingerDown(2, {50, 50}, out);  // held on while the first lifts
  pointer.FingerUp(1, {5, 5}, out);
  // The finger that was ignored does not take over: it never pressed.
  EXPECT_FALSE(pointer.FingerMove(2, {60, 60}, out));
  EXPECT_FALSE(pointer.FingerUp(2, {60, 60}, out));
  // A new touch is the pointer again, with a finger id seen before.
  EXPECT_TRUE(pointer.FingerDown(1, {9, 9}, out));
  const Events want = {InputEvent::PointerDown({0, 0}), InputEvent::PointerUp({5, 5}),
                       InputEvent::PointerDown({9, 9})};
  EXPECT_EQ(out, want);
}

TEST(PointerTrackerTest, MouseAndTouchMixedMakeOnePressAtATime) {
  PointerTracker pointer;
  Events out;
  // During a touch the mouse (and the copy of the touch a window makes up)
  // is ignored.
  pointer.FingerDown(3, {1, 1}, out);
  EXPECT_FALSE(pointer.MouseButton(true, {1, 1}, out));
  EXPECT_FALSE(pointer.MouseMove({2, 2}, out));
  EXPECT_FALSE(pointer.MouseButton(false, {2, 2}, out));
  pointer.FingerUp(3, {1, 1}, out);
  // While the mouse is down a finger is ignored; a press seen twice is one.
  EXPECT_TRUE(pointer.MouseButton(true, {4, 4}, out));
  EXPECT_TRUE(pointer.MouseButton(true, {4, 4}, out));
  EXPECT_FALSE(pointer.FingerDown(5, {8, 8}, out));
  EXPECT_FALSE(pointer.FingerUp(5, {8, 8}, out));
  EXPECT_TRUE(pointer.MouseMove({6, 6}, out));
  EXPECT_TRUE(pointer.MouseButton(false, {7, 7}, out));
  // A mouse release never pressed makes no event; hovering moves.
  EXPECT_TRUE(pointer.MouseButton(false, {7, 7}, out));
  EXPECT_TRUE(pointer.MouseMove({8, 8}, out));
  const Events want = {InputEvent::PointerDown({1, 1}), InputEvent::PointerUp({1, 1}),
                       InputEvent::PointerDown({4, 4}), InputEvent::PointerMove({6, 6}),
                       InputEvent::PointerUp({7, 7}),   InputEvent::PointerMove({8, 8})};
  EXPECT_EQ(out, want);
}

TEST(PointerTrackerTest, ReleaseLiftsAHeldPointerWhereItLastWasOnce) {
  for (const bool byFinger : {true, false}) {
    SCOPED_TRACE(byFinger ? "finger" : "mouse");
    PointerTracker pointer;
    Events out;
    if (byFinger) {
      pointer.FingerDown(4, {1, 1}, out);
      pointer.FingerMove(4, {3, 3}, out);
    } else {
      pointer.MouseButton(true, {1, 1}, out);
      pointer.MouseMove({3, 3}, out);
    }
    out.clear();
    pointer.Release(out);
    pointer.Release(out);
    EXPECT_EQ(out, Events{InputEvent::PointerUp({3, 3})});
    // The finger's later lift is no second release, and the mouse works again.
    EXPECT_FALSE(pointer.FingerUp(4, {3, 3}, out));
    EXPECT_TRUE(pointer.MouseButton(true, {2, 2}, out));
    EXPECT_EQ(out.back(), InputEvent::PointerDown({2, 2}));
  }
}

}  // namespace
}  // namespace Platform
