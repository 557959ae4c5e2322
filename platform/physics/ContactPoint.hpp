#pragma once
// One point of a contact, as seen from the collider receiving the message.
#include "platform/core/Math.hpp"

namespace Platform {

class Collider;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world position, midway between the surfaces
  Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;     // distance between the surfaces, negative when they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace Platform
