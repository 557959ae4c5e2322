#pragma once
// Rect: an axis-aligned 2D rectangle given by its minimum corner and size.
//
// Screen rectangles are in pixels with the origin at the bottom left, y up;
// a camera's viewport rectangle is in [0, 1] screen fractions.
#include "platform/core/Math.hpp"

namespace Platform {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float xMin, float yMin, float w, float h)
      : x(xMin), y(yMin), width(w), height(h) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included on the minimum side, excluded on the maximum side, so
  // rectangles that tile a screen never both contain a point.
  constexpr bool Contains(const Vector2& p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform
