#pragma once
// Conversions between screen pixels, the world and layout rectangles, as
// free functions beside RectTransform.
//
// The camera argument is the camera the rectangle's canvas is seen through:
// nullptr for a screen-space overlay canvas, whose world units are screen
// pixels (origin bottom-left, y up, the canvas at z = 0 facing +z), or the
// canvas's camera for a screen-space-camera or world-space canvas.
#include "platform/camera/Ray.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Camera;
class RectTransform;

// The ray of a screen point: from the camera, or straight along +z through
// (x, y) for no camera.
Ray ScreenRay(const Camera* camera, const Vector2& screenPoint);
// The point where the screen point's ray meets the rectangle's plane (which
// need not be inside the rectangle). False when the ray runs parallel to the
// plane or meets it behind the camera.
bool ScreenToWorldOnRect(const RectTransform& rect, const Vector2& screenPoint,
                         const Camera* camera, Vector3& worldPoint);
// The same point in the rectangle's own local space, the space of its rect()
// (the pivot at the origin).
bool ScreenToLocalPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                        Vector2& localPoint);
bool RectContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                             const Camera* camera);
// The screen pixel of a world point: through the camera, or the point's x
// and y for no camera.
Vector2 ScreenPointOf(const Camera* camera, const Vector3& worldPoint);

}  // namespace Platform
