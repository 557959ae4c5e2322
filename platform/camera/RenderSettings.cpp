/*
 * Finds a World's fog and sky box record through its service lookup, and works out how much of a
 * surface's colour survives the fog at a distance.
 */
#include "platform/camera/RenderSettings.hpp"

#include <cmath>

#include "platform/core/World.hpp"

namespace Platform {

RenderSettings& RenderSettings::Current() {
  return Of(World::Current());
}

RenderSettings& RenderSettings::Of(World& world) {
  return world.Service<RenderSettings>();
}

float RenderSettings::FogFactor(float distance) const {
  if (!fog_) return 1.0f;
  switch (fogMode_) {
    case FogMode::Linear: {
      // A zero-width band is a hard edge at the end distance.
      if (fogEnd_ <= fogStart_) return distance < fogEnd_ ? 1.0f : 0.0f;
      // With start 100 and end 300, distance 150 gives 150 / 200 = 0.75; below distance 100 the
      // ratio exceeds 1 and is clamped.
      return Math::Clamp01((fogEnd_ - distance) / (fogEnd_ - fogStart_));
    }
    case FogMode::Exponential:
      return Math::Clamp01(std::exp(-fogDensity_ * distance));
    case FogMode::ExponentialSquared: {
      float k = fogDensity_ * distance;
      return Math::Clamp01(std::exp(-k * k));
    }
  }
  return 1.0f;
}

}  // namespace Platform
