#pragma once
// Ray: a half line from an origin along a unit direction (world units).
#include "platform/core/Math.hpp"

namespace Platform {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length (normalised on construction)

  Ray() = default;
  Ray(const Vector3& from, const Vector3& dir) : origin(from), direction(Math::Normalize(dir)) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
