#pragma once
// CameraAim: how a virtual camera turns.
//  - KeepRotation: the camera keeps the rotation of its own transform (authored
//    in the scene), which with a following placement gives a fixed view angle.
//  - FaceTarget: the camera turns to face its look-at target (plus
//    targetOffset, world units), world up kept up; damping in seconds
//    (see Damping.hpp), 0 = locked on.
#include "platform/core/Math.hpp"

namespace Platform {

enum class AimMode { KeepRotation, FaceTarget };

struct CameraAim {
  AimMode mode = AimMode::KeepRotation;
  Vector3 targetOffset{0, 0, 0};
  float damping = 0.0f;
};

}  // namespace Platform
