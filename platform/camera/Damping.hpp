#pragma once
// Frame-rate independent damping for the camera rig.
//
// A damping time T (seconds) is the time to cover 99% of a jump: each frame
// of dt seconds covers the fraction 1 - 0.01^(dt / T) of what is left, so the
// same jump settles the same way at 30 or 120 frames per second. T <= 0 is no
// damping (the whole way at once); dt <= 0 (a paused game) moves nothing.
#include <cmath>

namespace Platform::Damping {

inline float Fraction(float dampTime, float deltaTime) {
  if (deltaTime <= 0) return 0.0f;
  if (dampTime <= 0) return 1.0f;
  constexpr float kLn100 = 4.605170186f;  // -ln(0.01): 1% left after dampTime
  return 1.0f - std::exp(-kLn100 * deltaTime / dampTime);
}

}  // namespace Platform::Damping
