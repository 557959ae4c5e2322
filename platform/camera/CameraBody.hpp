#pragma once
// CameraBody: how a virtual camera places itself relative to its follow target.
//
// Both bodies keep the view angle fixed as the target moves: they translate
// the camera and never turn it (turning is the aim's job).
//  - Transposer: the camera sits at target + followOffset, the offset read in
//    the binding's axes (world axes by default, so the tornado can spin
//    without the view spinning with it).
//  - FramingTransposer: the camera keeps its own rotation and sits
//    cameraDistance units behind the target along its own view direction, so
//    the target stays at the centre of the screen.
// damping holds seconds per axis of the binding (camera axes for the framing
// body); see Damping.hpp.
#include "platform/core/Math.hpp"

namespace Platform {

enum class BodyMode { None, Transposer, FramingTransposer };

enum class BindingMode {
  WorldSpace,               // offset in world axes
  LockToTarget,             // offset in the target's axes
  LockToTargetWithWorldUp,  // in the target's axes turned about world up only
};

struct CameraBody {
  BodyMode mode = BodyMode::Transposer;
  BindingMode binding = BindingMode::WorldSpace;
  Vector3 followOffset{0, 0, -10};  // Transposer, world units
  float cameraDistance = 10.0f;     // FramingTransposer, world units
  Vector3 damping{1, 1, 1};         // seconds, per axis; 0 = rigid
};

}  // namespace Platform
