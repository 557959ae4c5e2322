#pragma once
// The game's one pointer, made from a window's mouse and fingers: the left
// mouse button or the first finger down is the pointer. Later fingers are
// ignored until that finger lifts, and the mouse is ignored while a finger
// is down (the mouse events a window makes up from a touch would otherwise
// be a second press). Positions come already in screen pixels; each call
// appends the pointer events it makes to `out` and says whether the event was
// the pointer's, so a window's input source needs only to map positions.
#include <vector>

#include "platform/input/InputEvent.hpp"

namespace Platform {

class PointerTracker {
 public:
  bool FingerDown(long long finger, Vector2 at, std::vector<InputEvent>& out);
  bool FingerMove(long long finger, Vector2 at, std::vector<InputEvent>& out);
  bool FingerUp(long long finger, Vector2 at, std::vector<InputEvent>& out);
  // The left button only: the caller drops the others.
  bool MouseButton(bool down, Vector2 at, std::vector<InputEvent>& out);
  bool MouseMove(Vector2 at, std::vector<InputEvent>& out);
  // Focus lost or the page hidden: a held pointer is lifted where it was.
  void Release(std::vector<InputEvent>& out);

  bool down() const { return down_; }
  // Whether a finger is the pointer (so the mouse is ignored).
  bool touching() const { return touching_; }
  // Whether `finger` is the one that is the pointer.
  bool Follows(long long finger) const { return touching_ && finger == finger_; }

 private:
  bool down_ = false;
  bool touching_ = false;
  long long finger_ = 0;
  Vector2 last_{0, 0};
};

}  // namespace Platform
