/*
 * Turns points and rays between world, camera, viewport and screen space, and keeps the lens
 * values within usable bounds. World to screen goes through camera space and then viewport
 * fractions, and screen to world takes the same steps backwards. The pixel rectangle, aspect and
 * matrices are worked out on each call from the transform, the lens fields and the World's Screen,
 * so nothing has to be refreshed after a change. OnEnable and OnDisable keep the CameraRegistry
 * list that MainOf searches.
 */
#include "platform/camera/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/camera/CameraRegistry.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace Platform {

namespace {
constexpr float kMinFieldOfView = 1e-5f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNear = 0.01f;
// Keeps the perspective divide finite for points in the camera's own plane.
constexpr float kMinDepth = 1e-6f;
}  // namespace

Camera* Camera::main() {
  return World::HasCurrent() ? MainOf(World::Current()) : nullptr;
}

Camera* Camera::MainOf(World& world) {
  CameraRegistry* registry = world.FindService<CameraRegistry>();
  if (!registry) return nullptr;
  // The tag is read now, not at enable time: a scene may retag its cameras.
  for (Camera* camera : registry->cameras()) {
    if (camera->HasTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() {
  CameraRegistry::Of(world()).Add(*this);
}

void Camera::OnDisable() {
  // Uses FindService rather than Of, so a World with no registry simply has nothing to remove.
  if (auto* registry = world().FindService<CameraRegistry>()) registry->Remove(*this);
}

void Camera::SetFieldOfView(float degrees) {
  // At 180 degrees the tangent of the half angle runs to infinity, and at 0 WorldToViewport would
  // divide by zero.
  fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::SetNearClipPlane(float distance) {
  near_ = std::max(distance, kMinNear);
  // Pushes the far plane along when near passes it: with far at 1000, a near of 2000 gives a far
  // of 2000.01. Lowering near later does not bring far back.
  far_ = std::max(far_, near_ + kMinNear);
}

void Camera::SetFarClipPlane(float distance) {
  // Bounded by the near plane as it is now, so set near first when lowering both: with near at
  // 0.3, asking for a far of 0.1 gives 0.31.
  far_ = std::max(distance, near_ + kMinNear);
}

Rect Camera::pixelRect() const {
  const Screen& screen = Screen::Of(world());
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
  // Halves round away from zero: half of a screen 1281 pixels wide is 640.5 and gives 641.
  return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
  Rect r = pixelRect();
  // An aspect of 0 would make the half width in WorldToViewport zero, and the divide there would
  // fail.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  return glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The inverse of a rigid pose: rotate back, then translate back.
  const Transform& t = transform();
  Quaternion inv = glm::inverse(t.rotation());
  return glm::mat4_cast(inv) * glm::translate(Matrix4x4(1.0f), -t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    const float s = orthographicSize_;
    return glm::orthoLH_NO(-s * a, s * a, -s, s, near_, far_);
  }
  return glm::perspectiveLH_NO(fieldOfView_ * Math::Deg2Rad, a, near_, far_);
}

Vector3 Camera::ViewportToCameraSpace(const Vector3& viewport) const {
  // Maps [0, 1] to [-1, 1] with the centre at 0, then scales by the half extents of the view at
  // that depth. With a 60 degree field of view and aspect 2, viewport (1, 0.5, 10) gives x = 0.577
  // * 2 * 10, about 11.5, and y = 0.
  const float nx = viewport.x * 2.0f - 1.0f;
  const float ny = viewport.y * 2.0f - 1.0f;
  const float a = aspect();
  if (orthographic_) return {nx * orthographicSize_ * a, ny * orthographicSize_, viewport.z};
  const float halfHeight = std::tan(fieldOfView_ * 0.5f * Math::Deg2Rad);
  return {nx * halfHeight * a * viewport.z, ny * halfHeight * viewport.z, viewport.z};
}

Vector3 Camera::WorldToViewport(const Vector3& world) const {
  const Vector3 c = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  const float a = aspect();
  float halfW, halfH;
  if (orthographic_) {
    halfH = orthographicSize_;
    halfW = halfH * a;
  } else {
    // Points behind the camera come out mirrored, as a perspective divide by a
    // negative depth gives; callers check z > 0 for "in front".
    float depth = std::abs(c.z) < kMinDepth ? std::copysign(kMinDepth, c.z) : c.z;
    halfH = std::tan(fieldOfView_ * 0.5f * Math::Deg2Rad) * depth;
    halfW = halfH * a;
  }
  // Undoes ViewportToCameraSpace. The z returned is the true depth, not the one nudged away from
  // zero for the divide.
  return {(c.x / halfW + 1.0f) * 0.5f, (c.y / halfH + 1.0f) * 0.5f, c.z};
}

Vector3 Camera::ViewportToWorld(const Vector3& viewport) const {
  return Vector3(cameraToWorldMatrix() * Vector4(ViewportToCameraSpace(viewport), 1.0f));
}

Vector3 Camera::ViewportToScreen(const Vector3& viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewport(const Vector3& screen) const {
  Rect r = pixelRect();
  // An empty rectangle maps each point to 0 on that axis instead of dividing by zero.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
          r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

Vector3 Camera::WorldToScreen(const Vector3& world) const {
  return ViewportToScreen(WorldToViewport(world));
}

Vector3 Camera::ScreenToWorld(const Vector3& screen) const {
  return ViewportToWorld(ScreenToViewport(screen));
}

Ray Camera::ViewportRay(const Vector3& viewport) const {
  // The eye is the origin of camera space, so in perspective this near-plane point is also the
  // direction from the eye through it. Orthographic rays all run parallel to the view axis and
  // differ only in origin. The perspective direction is not normalised here.
  const Vector3 onNear = ViewportToCameraSpace({viewport.x, viewport.y, near_});
  const Quaternion rotation = transform().rotation();
  const Vector3 origin = transform().position() + rotation * onNear;
  const Vector3 direction = orthographic_ ? rotation * Math::Forward : rotation * onNear;
  return {origin, direction};
}

Ray Camera::ScreenRay(const Vector3& screen) const {
  return ViewportRay(ScreenToViewport(screen));
}

}  // namespace Platform
