#include "platform/render/ShadowView.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderFrame.hpp"

namespace Platform {

ShadowView::ShadowView(const SceneView& v, uint64_t staticCasterVersion) {
  sun_ = glm::normalize(v.sunDirection);
  if (!std::isfinite(sun_.x) || !std::isfinite(sun_.y) || !std::isfinite(sun_.z))
    sun_ = Vector3(0, -1, 0);
  // The radius up to the next of 32 steps per doubling: a camera bobbing
  // up and down keeps one map size.
  const float wanted = std::isfinite(v.shadowRadius) ? std::max(v.shadowRadius, 0.5f) : 40.0f;
  radius_ = std::exp2(std::ceil(std::log2(wanted) * 32.0f) / 32.0f);
  const float r = radius_;
  const Vector3 up = std::abs(sun_.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The sun's rotation alone; then the focus, in the sun's axes, snapped to
  // whole texels, goes to the middle of the map at depth 2r.
  const Matrix4x4 rotation = glm::lookAtLH(Vector3(0), sun_, up);
  const float texel = 2 * r / static_cast<float>(kMapSize);
  Vector3 focus = Vector3(rotation * Vector4(v.shadowFocus, 1));
  if (!std::isfinite(focus.x) || !std::isfinite(focus.y) || !std::isfinite(focus.z))
    focus = Vector3(0);
  const Vector3 snapped(std::round(focus.x / texel), std::round(focus.y / texel),
                        std::round(focus.z / texel));
  sunView_ = glm::translate(Matrix4x4(1.0f), Vector3(0, 0, 2 * r) - snapped * texel) * rotation;
  sunViewProjection_ = glm::orthoLH_NO(-r, r, -r, r, 0.1f, r * 4) * sunView_;

  const Matrix4x4 m = glm::transpose(v.projection * v.view);  // rows as columns
  for (int k = 0; k < 3; ++k) {
    planes_[2 * k] = m[3] + m[k];
    planes_[2 * k + 1] = m[3] - m[k];
  }
  for (Vector4& p : planes_) {
    const float length = glm::length(Vector3(p));
    p = length > 0 ? p / length : Vector4(0, 0, 0, 1);
  }

  key_.texelX = static_cast<int64_t>(snapped.x);
  key_.texelY = static_cast<int64_t>(snapped.y);
  key_.texelZ = static_cast<int64_t>(snapped.z);
  key_.radius = r;
  key_.cameraView = v.view;
  key_.cameraProjection = v.projection;
  key_.casterVersion = staticCasterVersion;
  key_.valid = true;
}

bool ShadowView::Matters(const Vector3& centre, float rho) const {
  // In the map: across the sunlight inside the square, along it between the
  // map's near and far ends.
  const Vector3 s = Vector3(sunView_ * Vector4(centre, 1));
  const float r = radius_;
  if (std::abs(s.x) > r + rho || std::abs(s.y) > r + rho) return false;
  if (s.z + rho < 0.1f || s.z - rho > 4 * r) return false;
  // Swept from where it is to the map's far end: outside the view only when
  // the whole sweep is behind one of the frustum's planes.
  const float reach = std::max(4 * r - s.z, 0.0f);
  for (const Vector4& p : planes_) {
    const float here = glm::dot(Vector3(p), centre) + p.w;
    const float there = here + reach * glm::dot(Vector3(p), sun_);
    if (std::max(here, there) < -rho) return false;
  }
  return true;
}

}  // namespace Platform
