/*
 * Each update advances a stored yaw by frame time and overwrites the local rotation.
 */
#include "content/templates/FunnelSwirl.hpp"

#include <cmath>

#include "platform/core/Time.hpp"
#include "platform/core/Transform.hpp"

namespace Content {

void FunnelSwirl::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond_ * Platform::Time::deltaTime(), 360.0f);
  // fmod keeps the sign, so -10 becomes 350.
  if (angle_ < 0) angle_ += 360.0f;
  transform().SetLocalEulerAngles({0, angle_, 0});
}

}  // namespace Content
