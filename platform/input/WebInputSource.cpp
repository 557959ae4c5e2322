/*
 * Translates the page's touch, mouse and key reports into pending InputEvents, which Poll hands
 * over in arrival order. Positions go through the mapping last set, and the PointerTracker decides
 * which of them belong to the pointer. Keys are tracked in heldKeys_, which both filters stray
 * key-ups and tells ReleaseAll what to lift.
 */
#include "platform/input/WebInputSource.hpp"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

// DOM codes name the physical key, whatever the keyboard layout. The length is tested first so
// that the last character can be indexed; "KeyC" gives Key::A + 2, which is Key::C.
Key KeyOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
  if (code == "Space") return Key::Space;
  if (code == "Escape") return Key::Escape;
  if (code == "Enter" || code == "NumpadEnter") return Key::Return;
  if (code == "ArrowLeft") return Key::LeftArrow;
  if (code == "ArrowRight") return Key::RightArrow;
  if (code == "ArrowUp") return Key::UpArrow;
  if (code == "ArrowDown") return Key::DownArrow;
  return Key::None;
}

}  // namespace

void WebInputSource::ReleaseAll() {
  pointer_.Release(pending_);
  for (Key k : heldKeys_) pending_.push_back(InputEvent::KeyUp(k));
  // With the list empty, KeyChange ignores the real key-up that may still follow.
  heldKeys_.clear();
}

void WebInputSource::TouchStart(long long id, float x, float y) {
  pointer_.FingerDown(id, mapping_.FromWindowPoint(x, y), pending_);
}

void WebInputSource::TouchMove(long long id, float x, float y) {
  pointer_.FingerMove(id, mapping_.FromWindowPoint(x, y), pending_);
}

void WebInputSource::TouchEnd(long long id, float x, float y) {
  pointer_.FingerUp(id, mapping_.FromWindowPoint(x, y), pending_);
}

void WebInputSource::MouseButton(int button, bool down, float x, float y) {
  // No touch check is needed here, because the tracker refuses the mouse while a finger is the
  // pointer.
  if (button == 0) pointer_.MouseButton(down, mapping_.FromWindowPoint(x, y), pending_);
}

void WebInputSource::MouseMove(float x, float y) {
  pointer_.MouseMove(mapping_.FromWindowPoint(x, y), pending_);
}

bool WebInputSource::KeyChange(std::string_view code, bool down, bool repeat) {
  const Key key = KeyOfCode(code);
  if (key == Key::None) return false;
  if (down) {
    // A repeat is a known key, so the answer is true, but it queues nothing.
    if (repeat) return true;
    if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end())
      heldKeys_.push_back(key);
    pending_.push_back(InputEvent::KeyDown(key));
  } else {
    // A key released that was never seen down (pressed before the page had
    // focus) is no event.
    if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end()) return true;
    std::erase(heldKeys_, key);
    pending_.push_back(InputEvent::KeyUp(key));
  }
  return true;
}

void WebInputSource::Poll(const World&, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  // Cleared so that each event is handed over once.
  pending_.clear();
}

}  // namespace Platform
