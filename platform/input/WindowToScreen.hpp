#pragma once
// Converts window coordinates as the window system reports them (points,
// origin top-left, y down) to screen pixels (origin bottom-left, y up).
//
// On a high-density display the window's size in points and its drawable
// size in pixels differ (a 540 x 960 point window may draw 1080 x 1920
// pixels); the game works in drawable pixels everywhere, so every position is
// scaled by pixels / points. Touch positions come normalised to the window
// (0..1 on each axis, origin top-left).
#include "platform/core/Math.hpp"

namespace Platform {

struct WindowToScreen {
  Vector2 windowPoints{1, 1};  // window size in points
  Vector2 screenPixels{1, 1};  // drawable size in pixels

  Vector2 FromWindowPoint(float x, float y) const {
    const Vector2 scale =
        windowPoints.x > 0 && windowPoints.y > 0 ? screenPixels / windowPoints : Vector2(1, 1);
    return {x * scale.x, screenPixels.y - y * scale.y};
  }
  Vector2 FromNormalized(float x, float y) const {
    return {x * screenPixels.x, (1.0f - y) * screenPixels.y};
  }
};

}  // namespace Platform
