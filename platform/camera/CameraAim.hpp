#pragma once
// CameraAim: how a virtual camera turns.
//  - DoNothing: the camera keeps the rotation of its own transform (authored
//    in the scene), which with a following body gives a fixed view angle.
//  - LookAt: the camera turns to face its look-at target (plus
//    trackedObjectOffset, world units), world up kept up; damping in seconds
//    (see Damping.hpp), 0 = locked on.
#include "platform/core/Math.hpp"

namespace Platform {

enum class AimMode { DoNothing, LookAt };

struct CameraAim {
  AimMode mode = AimMode::DoNothing;
  Vector3 trackedObjectOffset{0, 0, 0};
  float damping = 0.0f;
};

}  // namespace Platform
