#pragma once
// Conversions between our GLM types and Bullet's (internal to physics/).
// Both use the same axes; only the storage order of quaternions differs.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Math.hpp"

namespace Platform::BulletMath {

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Coordinates beyond this are refused: Bullet's broadphase loses precision
// and its tree can be poisoned long before float overflow.
inline constexpr float kWorldLimit = 1.0e6f;

inline bool IsSane(float v) {
  return std::isfinite(v) && std::fabs(v) <= kWorldLimit;
}
inline bool IsSane(const Vector3& v) {
  return IsSane(v.x) && IsSane(v.y) && IsSane(v.z);
}
// Numbers as the physics error lines show them.
inline std::string Format(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(f));
  return text;
}
inline std::string Format(const Vector3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
  return text;
}

inline bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Platform::BulletMath
