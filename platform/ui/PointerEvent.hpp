#pragma once
// What a pointer handler is told: where the primary pointer is and was.
//
// Positions are screen pixels, origin bottom-left, y up. pressEventCamera is
// the camera the pressed canvas is seen through (null for an overlay), the
// one to pass to ScreenPoints for points of this press. The object
// pointers are valid during the handler call only.
#include "platform/core/Math.hpp"
#include "platform/ui/PointerHit.hpp"

namespace Platform {

struct PointerEvent {
  Vector2 position{0, 0};       // now
  Vector2 delta{0, 0};          // since the previous event of this press (drags)
  Vector2 pressPosition{0, 0};  // where the press began
  Camera* pressEventCamera = nullptr;
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;   // the object receiving the drags
  PointerHit pointerCurrentRaycast;    // the topmost graphic under the pointer now
  PointerHit pointerPressRaycast;      // the one under it at the press
  int button = 0;                      // always the primary pointer
  bool dragging = false;               // moved while pressed
};

}  // namespace Platform
