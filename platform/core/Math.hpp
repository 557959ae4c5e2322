#pragma once
// Vector and rotation helpers with the usual game-engine meanings.
//
// World axes: x right, y up, z forward (left-handed). Angles in degrees.
// Euler angles are applied Z first, then X, then Y, so a rotation
// built from (x, y, z) is Ry * Rx * Rz. The quaternion arithmetic itself is
// the same for either handedness; only the choice of axes differs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Math {

inline constexpr float Epsilon = 1e-5f;
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline const Vector3 Zero{0, 0, 0};
inline const Vector3 One{1, 1, 1};
inline const Vector3 Right{1, 0, 0};
inline const Vector3 Up{0, 1, 0};
inline const Vector3 Forward{0, 0, 1};

inline Quaternion Identity() {
  return Quaternion(1, 0, 0, 0);
}

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) {
  return Euler(Vector3(x, y, z));
}
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of Euler).
Vector3 EulerAngles(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (z) is `forward` and whose up is as close to `up` as
// possible; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);
// Spherical interpolation, t clamped to [0, 1], the short way.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Turns `from` towards `to` by at most maxDegrees.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two vectors, in [0, 180]; 0 when either is zero.
float Angle(const Vector3& a, const Vector3& b);
// Unit vector, or zero when the length is below 1e-5.
Vector3 Normalize(const Vector3& v);
float Magnitude(const Vector3& v);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
// Difference b - a wrapped to (-180, 180].
float DeltaAngle(float a, float b);
bool Approximately(float a, float b);
// 2D Perlin noise in [0, 1] (about), smooth, repeating every 256 units.
float PerlinNoise(float x, float y);

}  // namespace Math
}  // namespace Platform
