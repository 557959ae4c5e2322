#pragma once
// Color: linear RGBA, each channel a float nominally in [0, 1].
//
// Used by camera backgrounds, fog, materials, particles and the interface.
// Arithmetic is per channel and unclamped (as colour maths in a shader is);
// Lerp clamps its t. A default Color is (0, 0, 0, 0), fully transparent black.
#include "platform/core/Math.hpp"

namespace Platform {

struct Color {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // t clamped to [0, 1].
  static Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
  }
  static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }

  constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
  static constexpr Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator*(const Color& x, float k) {
    return {x.r * k, x.g * k, x.b * k, x.a * k};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace Platform
