#include "content/templates/ReachRing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace Content {

void ReachRing::Follow(Platform::Transform& colliderWidth, float contactRadius) {
  width_ = colliderWidth;
  contactRadius_ = contactRadius;
  radius_ = -1;
  pulseLeft_ = 0;
}

void ReachRing::Update() {
  if (!width_) return;
  // The capsule's radius is scaled by the larger of its x and z scales.
  const Platform::Vector3 s = width_->localScale();
  const float radius = contactRadius_ * std::max(std::abs(s.x), std::abs(s.z));
  // Growth after the first frame pulses; the first sets the start.
  if (radius_ >= 0 && radius > radius_ + 1e-4f) pulseLeft_ = kPulseSeconds;
  radius_ = radius;
  pulseLeft_ = std::max(0.0f, pulseLeft_ - Platform::Time::deltaTime());
  // Up at once, then back over the pulse's time.
  const float swell = 1 + kPulse * (pulseLeft_ / kPulseSeconds);
  const float d = 2 * radius_ * swell;
  transform().SetLocalScale({d, kThickness / 2, d});
}

}  // namespace Content
