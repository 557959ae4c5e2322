/*
 * Rotation, vector, scalar and noise helpers that keep no state between calls. Angles enter and
 * leave in degrees and become radians only around the trigonometry. Normalize gives exact zero for
 * a vector too short to have a direction, and the rotation builders test for that zero to fall
 * back to identity or another axis. The noise hashes grid corners through a fixed table and blends
 * their gradients.
 */
#include "platform/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace Platform::Math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  Vector3 n = Normalize(axis);
  if (n == Zero) return Identity();
  return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d) {
  // EulerAngles picks its matrix entries for exactly this product, so the order can only change in
  // both.
  return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

// fmod keeps the sign: -90 stays -90, then becomes 270. A tiny negative such as -1e-6 rounds to
// exactly 360 after the addition, and the last test turns that into 0.
static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];  // row 1, col 2 = -sin(x)
  // Rounding can push the entry just past 1, where asin would give NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 (within about 0.26 degrees) cos(x) almost vanishes, and with it both
  // arguments of each atan2 below, so y and z can no longer be told apart.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // m02 / m22
    z = std::atan2(m[0][1], m[1][1]);  // m10 / m11
  } else {
    // Gimbal lock: put the whole turn about the vertical into y.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);  // -m20 / m00
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Normalize(forward);
  if (f == Zero) return Identity();
  Vector3 r = Normalize(glm::cross(up, f));
  // A zero up lands here too. The fallback crosses with Right unless forward lies close to it, so
  // the product cannot vanish.
  if (r == Zero) {
    // forward parallel to up: pick any perpendicular right axis.
    r = Normalize(glm::cross(std::abs(f.x) < 0.9f ? Right : Up, f));
  }
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the abs; the min keeps acos in its domain.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Turns below about 0.16 degrees report exactly 0, which RotateTowards relies on to snap to its
  // target and avoid dividing by zero.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The allowed share of the turn: 10 degrees out of 40 gives t = 0.25.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Magnitude(const Vector3& v) {
  return std::sqrt(glm::dot(v, v));
}

Vector3 Normalize(const Vector3& v) {
  float len = Magnitude(v);
  return len > Epsilon ? v / len : Zero;
}

float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * Rad2Deg;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float len = Magnitude(v);
  return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float len = Magnitude(d);
  // Returning the target itself makes arrival exact; the zero test guards the division below when
  // maxDelta is negative.
  if (len <= maxDelta || len == 0) return target;
  return current + d / len * maxDelta;
}

float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
  return Clamp(v, 0, 1);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
  // A reversed range works as well: a = 10, b = 0, v = 2.5 gives 0.75.
  return a == b ? 0 : Clamp01((v - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float a, float b) {
  // From 350 to 10 the raw difference is -340, which becomes 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
bool Approximately(float a, float b) {
  // The tolerance is relative for large values, with a floor of 8e-6 that applies until the larger
  // magnitude passes 8.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8);
}

namespace {
// Ken Perlin's reference permutation, repeated to 512 entries.
constexpr unsigned char kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180};
// The mask wraps sums such as P(xi) + yi + 1, which can reach 511, back into the 256 entries.
int P(int i) {
  return kPerm[i & 255];
}
// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a visible
// seam.
float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}
float Grad(int hash, float x, float y) {
  switch (hash & 3) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    default:
      return -x - y;
  }
}
}  // namespace

float PerlinNoise(float x, float y) {
  // floor, unlike a cast, rounds down below zero: -0.25 falls in cell -1 (column 255 after the
  // mask) with offset 0.75.
  float fx = std::floor(x), fy = std::floor(y);
  int xi = static_cast<int>(fx) & 255, yi = static_cast<int>(fy) & 255;
  float xf = x - fx, yf = y - fy;
  float u = Fade(xf), v = Fade(yf);
  int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi),
      bb = P(P(xi + 1) + yi + 1);
  float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
  float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
  // Gradient noise lies in about [-1, 1]; map to [0, 1].
  return Clamp01((LerpUnclamped(x1, x2, v) + 1) * 0.5f);
}

}  // namespace Platform::Math
