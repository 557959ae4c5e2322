/*
 * Maps screen points onto a rectangle's plane, and world points back to the screen. The rectangle
 * functions build on each other: a ray, its hit on the plane, that hit in local space, then the
 * test against rect(). A null camera selects the overlay case, where x and y pass straight
 * through.
 */
#include "platform/ui/ScreenPoints.hpp"

#include <cmath>

#include "platform/camera/Camera.hpp"
#include "platform/core/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

namespace {
// Without a camera the ray starts this far behind the screen plane; hits on
// either side of the origin count, since an overlay has no "behind".
constexpr float kOverlayRayStart = -100.0f;
}  // namespace

Ray ScreenRay(const Camera* camera, const Vector2& screenPoint) {
  if (camera) return camera->ScreenRay(Vector3(screenPoint, 0));
  return Ray(Vector3(screenPoint.x, screenPoint.y, kOverlayRayStart), Math::Forward);
}

bool ScreenToWorldOnRect(const RectTransform& rect, const Vector2& screenPoint,
                         const Camera* camera, Vector3& worldPoint) {
  const Ray ray = ScreenRay(camera, screenPoint);
  const Transform& t = rect.transform();
  const Vector3 normal = t.rotation() * Vector3(0, 0, -1);
  const float along = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::abs(along) < 1e-6f) return false;
  // The normal's sign cancels out. For an unrotated overlay rectangle at z 0 and a ray from z
  // -100, this is -100 / -1 = 100.
  const float distance = glm::dot(t.position() - ray.origin, normal) / along;
  if (!std::isfinite(distance) || (camera && distance < 0)) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool ScreenToLocalPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera,
                        Vector2& localPoint) {
  Vector3 world;
  if (!ScreenToWorldOnRect(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.transform().InverseTransformPoint(world);
  localPoint = Vector2(local.x, local.y);
  return true;
}

bool RectContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                             const Camera* camera) {
  Vector2 local;
  // The && keeps local from being read when the conversion failed and left it unset.
  return ScreenToLocalPoint(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 ScreenPointOf(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return Vector2(worldPoint.x, worldPoint.y);
  const Vector3 p = camera->WorldToScreen(worldPoint);
  return Vector2(p.x, p.y);
}

}  // namespace Platform
