#pragma once
// Turns a collider's shape description and its object's world scale into a
// Bullet shape (internal to physics/). Bad descriptions are refused with the
// reason and the fix, for the physics world to log once.
#include <memory>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/physics/ColliderShape.hpp"

class btCollisionShape;

namespace Platform {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;  // null when refused or skipped
  // The scaled centre: where the shape sits in the object's unscaled,
  // rotated frame.
  Vector3 offset{0, 0, 0};
  // Why the shape was refused ("" when built or silently skipped). A scale
  // with a zero axis skips the collider without an error: shrinking a thing
  // to nothing is ordinary game play.
  std::string error;
};

BuiltShape BuildShape(const ColliderShape& spec, const Vector3& lossyScale);

}  // namespace Platform
