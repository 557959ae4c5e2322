/*
 * Reduces mouse and finger events to a single stream of downs, moves and ups. down_ says the
 * pointer is held and touching_ that a finger holds it, so down_ without touching_ means the mouse
 * does. Whichever presses first keeps the pointer until it lifts or Release is called.
 */
#include "platform/input/PointerTracker.hpp"

namespace Platform {

bool PointerTracker::FingerDown(long long finger, Vector2 at, std::vector<InputEvent>& out) {
  if (down_) return false;  // a second finger, or the mouse is down
  down_ = true;
  touching_ = true;
  finger_ = finger;
  last_ = at;
  out.push_back(InputEvent::PointerDown(at));
  return true;
}

bool PointerTracker::FingerMove(long long finger, Vector2 at, std::vector<InputEvent>& out) {
  if (!Follows(finger)) return false;
  last_ = at;
  out.push_back(InputEvent::PointerMove(at));
  return true;
}

bool PointerTracker::FingerUp(long long finger, Vector2 at, std::vector<InputEvent>& out) {
  if (!Follows(finger)) return false;
  last_ = at;
  down_ = false;
  touching_ = false;
  out.push_back(InputEvent::PointerUp(at));
  return true;
}

bool PointerTracker::MouseButton(bool down, Vector2 at, std::vector<InputEvent>& out) {
  if (touching_) return false;
  last_ = at;
  // Still the pointer's event, hence true, but nothing is appended; last_ is already updated, so
  // Release lifts at the newest place.
  if (down == down_) return true;  // a press seen twice, or a release never pressed
  down_ = down;
  out.push_back(down ? InputEvent::PointerDown(at) : InputEvent::PointerUp(at));
  return true;
}

bool PointerTracker::MouseMove(Vector2 at, std::vector<InputEvent>& out) {
  if (touching_) return false;
  last_ = at;
  out.push_back(InputEvent::PointerMove(at));
  return true;
}

// Once touching_ is cleared, Follows refuses the finger's later moves and its lift until a new
// FingerDown.
void PointerTracker::Release(std::vector<InputEvent>& out) {
  if (down_) out.push_back(InputEvent::PointerUp(last_));
  down_ = false;
  touching_ = false;
}

}  // namespace Platform
