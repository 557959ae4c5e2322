#pragma once
// CameraState: what a virtual camera asks of the real camera (world pose and
// vertical field of view in degrees), and the blend between two of them.
#include "platform/core/Math.hpp"

namespace Platform {

struct CameraState {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;

  // t clamped to [0, 1]; the rotation turns the short way.
  static CameraState Lerp(const CameraState& from, const CameraState& to, float t) {
    t = Math::Clamp01(t);
    return {from.position + (to.position - from.position) * t,
            Math::Slerp(from.rotation, to.rotation, t),
            Math::LerpUnclamped(from.fieldOfView, to.fieldOfView, t)};
  }
};

}  // namespace Platform
