/*
 * Keeps a time-ordered queue of positions: expired points leave at the front, new ones join at the
 * back. The registry holds the trail only while it is enabled.
 */
#include "platform/render/TrailRenderer.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

float TrailRenderer::WidthAt(float fraction) const {
  return Math::Lerp(startWidth_, endWidth_, fraction) * widthMultiplier_;
}

Color TrailRenderer::ColorAt(float fraction) const {
  return Color::Lerp(startColor_, endColor_, fraction);
}

void TrailRenderer::Sample(double now) {
  // Points are laid in time order, so the first one young enough ends the search.
  while (!points_.empty() && now - points_.front().time > static_cast<double>(time_)) {
    points_.pop_front();
  }
  if (!emitting_) return;
  const Vector3 here = transform().position();
  // An empty trail takes its first point without any movement.
  if (points_.empty() || Math::Magnitude(here - points_.back().position) >= minVertexDistance_) {
    points_.push_back({here, now});
  }
}

void TrailRenderer::OnEnable() {
  RenderRegistry::Of(world()).Add(*this);
}

void TrailRenderer::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
  points_.clear();
}

void TrailRenderer::LateUpdate() {
  Sample(world().time().time);
}

}  // namespace Platform
