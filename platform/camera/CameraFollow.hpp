#pragma once
// CameraFollow: how a virtual camera places itself relative to its follow
// target.
//
// Both modes keep the view angle fixed as the target moves: they translate
// the camera and never turn it (turning is the aim's job).
//  - FixedOffset: the camera sits at target + followOffset, the offset read in
//    offsetAxes (world axes by default, so the tornado can spin
//    without the view spinning with it).
//  - KeepDistance: the camera keeps its own rotation and sits
//    cameraDistance units behind the target along its own view direction, so
//    the target stays at the centre of the screen.
// damping holds seconds per axis of offsetAxes (camera axes for
// KeepDistance); see Damping.hpp.
#include "platform/core/Math.hpp"

namespace Platform {

enum class FollowMode { None, FixedOffset, KeepDistance };

enum class OffsetAxes {
  World,          // offset in world axes
  Target,         // offset in the target's axes
  TargetHeading,  // in the target's axes turned about world up only
};

struct CameraFollow {
  FollowMode mode = FollowMode::FixedOffset;
  OffsetAxes offsetAxes = OffsetAxes::World;
  Vector3 followOffset{0, 0, -10};  // FixedOffset, world units
  float cameraDistance = 10.0f;     // KeepDistance, world units
  Vector3 damping{1, 1, 1};         // seconds, per axis; 0 = rigid
};

}  // namespace Platform
