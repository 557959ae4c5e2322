#pragma once
// Input from the browser page: touch, mouse and key events, as the page's
// event handlers (WebWindow) report them, translated to InputEvents in screen
// pixels (origin bottom-left, y up). Positions come in CSS pixels relative to
// the canvas's top-left corner; the mapping scales them to the canvas's
// drawable pixels (the device pixel ratio).
//
// The same rules as the desktop's SdlInputSource: the pointer is the left
// mouse button or the first finger down, as PointerTracker keeps it (the
// mouse events a browser makes up from a touch are no second press); key repeats are
// ignored; when the page is hidden or loses focus, held keys and the pointer
// are released, so nothing stays stuck down. This file uses nothing of the
// browser itself, so it builds and is tested on the desktop too.
#include <string_view>
#include <vector>

#include "platform/input/InputSource.hpp"
#include "platform/input/PointerTracker.hpp"
#include "platform/input/WindowToScreen.hpp"

namespace Platform {

class WebInputSource final : public InputSource {
 public:
  void SetMapping(const WindowToScreen& mapping) { mapping_ = mapping; }
  const WindowToScreen& mapping() const { return mapping_; }

  // A finger `id` touches, moves or lifts (or the browser cancels it).
  void TouchStart(long long id, float x, float y);
  void TouchMove(long long id, float x, float y);
  void TouchEnd(long long id, float x, float y);
  // The mouse: `button` 0 is the left button; the others are ignored.
  void MouseButton(int button, bool down, float x, float y);
  void MouseMove(float x, float y);
  // A key by its DOM `code` ("KeyA", "Digit1", "Space", "ArrowLeft", ...);
  // false when it is not one the game knows.
  bool KeyChange(std::string_view code, bool down, bool repeat);
  // The page was hidden or lost focus.
  void ReleaseAll();

  void Poll(const World& world, std::vector<InputEvent>& out) override;

 private:
  WindowToScreen mapping_;
  std::vector<InputEvent> pending_;
  std::vector<Key> heldKeys_;
  PointerTracker pointer_;
};

}  // namespace Platform
