/*
 * Translates SDL events into pending InputEvents, which wait until Poll hands them over. Feed
 * picks out the events that matter, refreshes the window mapping and lets the PointerTracker
 * decide whether a mouse or finger event is the pointer's. Keys bypass the tracker: heldKeys_
 * remembers them so that a loss of focus can release each one.
 */
#include "platform/input/SdlInputSource.hpp"

#include <SDL.h>

#include <algorithm>

namespace Platform {

namespace {

Key KeyOf(SDL_Keycode sym) {
  // SDL's letter and digit keycodes are contiguous, as in ASCII, and so are the Key values: SDLK_c
  // is two past SDLK_a, giving Key::A + 2, which is Key::C.
  if (sym >= SDLK_a && sym <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (sym - SDLK_0));
  switch (sym) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    default:
      return Key::None;
  }
}

}  // namespace

// Window points and pixels differ on high-density displays, so both sizes are needed. If either
// has a zero side, the last usable mapping stays.
void SdlInputSource::RefreshMapping() {
  if (!window_) return;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetWindowSizeInPixels(window_, &pw, &ph);
  if (ww > 0 && wh > 0 && pw > 0 && ph > 0) {
    mapping_.windowPoints = Vector2(static_cast<float>(ww), static_cast<float>(wh));
    mapping_.screenPixels = Vector2(static_cast<float>(pw), static_cast<float>(ph));
  }
}

// The releases are only queued here and take effect with the next Poll. A real key-up arriving
// later finds nothing held in the InputService and is dropped there.
void SdlInputSource::ReleaseAll() {
  pointer_.Release(pending_);
  for (Key k : heldKeys_) pending_.push_back(InputEvent::KeyUp(k));
  heldKeys_.clear();
}

bool SdlInputSource::Feed(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (pointer_.touching()) return false;
      RefreshMapping();
      return pointer_.MouseButton(
          e.type == SDL_MOUSEBUTTONDOWN,
          mapping_.FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
          pending_);
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || pointer_.touching()) return false;
      RefreshMapping();
      return pointer_.MouseMove(
          mapping_.FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
          pending_);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      // A new finger is refused while anything holds the pointer; moves and lifts count only from
      // the finger being followed. Testing this first avoids a needless mapping refresh.
      if (e.type == SDL_FINGERDOWN ? pointer_.down() : !pointer_.Follows(finger)) return false;
      RefreshMapping();
      // SDL gives finger positions as fractions of the window, not in points as for the mouse.
      const Vector2 at = mapping_.FromNormalized(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) return pointer_.FingerDown(finger, at, pending_);
      if (e.type == SDL_FINGERMOTION) return pointer_.FingerMove(finger, at, pending_);
      return pointer_.FingerUp(finger, at, pending_);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(e.key.keysym.sym);
      if (key == Key::None) return false;
      if (e.type == SDL_KEYDOWN) {
        if (e.key.repeat) return true;
        // Each key is listed once, so ReleaseAll sends one key-up for it.
        if (std::find(heldKeys_.begin(), heldKeys_.end(), key) == heldKeys_.end())
          heldKeys_.push_back(key);
        pending_.push_back(InputEvent::KeyDown(key));
      } else {
        std::erase(heldKeys_, key);
        pending_.push_back(InputEvent::KeyUp(key));
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshMapping();
      // Window events are never reported as input, even when they have just queued releases.
      return false;
    default:
      return false;
  }
}

void SdlInputSource::Poll(const World&, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace Platform
