#pragma once
// Input from SDL2: mouse, touch and keyboard events translated to InputEvents
// in screen pixels (origin bottom-left, y up; see WindowToScreen).
//
// The window loop owns SDL's event queue (it also needs the window events), so
// it hands every event to Feed(); the InputService collects the translated
// ones at the start of the next frame. The pointer is the left mouse button
// or the first finger down, as PointerTracker keeps it; the mouse events that SDL synthesises from
// touches are ignored, so one touch is one press. Key repeats are ignored. When the window loses
// focus, held keys and the pointer are released, so nothing stays stuck down.
#include <vector>

#include "platform/input/InputSource.hpp"
#include "platform/input/PointerTracker.hpp"
#include "platform/input/WindowToScreen.hpp"

struct SDL_Window;
union SDL_Event;

namespace Platform {

class SdlInputSource final : public InputSource {
 public:
  // With a window, the mapping is read from it on every event; without one
  // (tests), SetMapping gives it.
  explicit SdlInputSource(SDL_Window* window = nullptr) : window_(window) {}

  // Translates one SDL event; true when it was an input event this source took.
  bool Feed(const SDL_Event& event);
  void SetMapping(const WindowToScreen& mapping) { mapping_ = mapping; }
  const WindowToScreen& mapping() const { return mapping_; }

  void Poll(const World& world, std::vector<InputEvent>& out) override;

 private:
  void RefreshMapping();
  void ReleaseAll();

  SDL_Window* window_;
  WindowToScreen mapping_;
  std::vector<InputEvent> pending_;
  std::vector<Key> heldKeys_;
  PointerTracker pointer_;
};

}  // namespace Platform
