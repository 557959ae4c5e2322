#pragma once
// The shape a collider asks the physics world to build, in the collider's
// local space before the object's scale. The physics world scales it by the
// object's world (lossy) scale, checks it and turns it into a Bullet shape.
#include <vector>

#include "platform/core/Math.hpp"

namespace Platform {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };

  Kind kind = Kind::Box;
  Vector3 center{0, 0, 0};  // offset of the shape from the object's origin, local units
  Vector3 size{1, 1, 1};    // box: full edge lengths
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule: tip to tip, caps included
  int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
  // Convex hull: the points it wraps (owned by the collider; valid while the
  // collider lives).
  const std::vector<Vector3>* points = nullptr;
};

}  // namespace Platform
