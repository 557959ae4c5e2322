#pragma once
// Small builders for interface objects, as an editor's "create image /
// label / button" would make them. Sizes and positions are canvas units
// (the 1080 x 1920 reference layout).
//
// Labels and decoration never take the pointer, so a touch that misses every
// button falls through to what lies below (the steering joystick); only
// buttons, and backdrops that mean to swallow touches, are hit.
#include <string>

#include "platform/camera/Color.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/TextAlignment.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace Platform

namespace Content {

struct UiPieces {
  // Where a rectangle sits in its parent: anchored at one point of the
  // parent (fractions of its size), with `pivot` of the rectangle at
  // `position` units from that point.
  struct Box {
    Platform::Vector2 anchor{0.5f, 0.5f};
    Platform::Vector2 pivot{0.5f, 0.5f};
    Platform::Vector2 position{0, 0};
    Platform::Vector2 size{100, 100};
  };

  // A rectangle covering the parent, inset by `inset` units on every side.
  static Platform::RectTransform& Fill(Platform::World& world, const std::string& name,
                                       Platform::Transform& parent, float inset = 0);
  static Platform::RectTransform& Place(Platform::World& world, const std::string& name,
                                        Platform::Transform& parent, const Box& box);
  // A full-width strip along the top (y 1) or bottom (y 0) edge.
  static Platform::RectTransform& Strip(Platform::World& world, const std::string& name,
                                        Platform::Transform& parent, float edge, float offset,
                                        float height);

  // Decoration: a coloured shape or sprite that the pointer passes through.
  static Platform::Image& AddImage(Platform::RectTransform& rect, const Platform::Color& color,
                                   const std::string& sprite);
  static Platform::Text& AddText(Platform::RectTransform& rect, const std::string& text,
                                 int fontSize, const Platform::Color& color,
                                 Platform::TextAlignment alignment);
  // A button: a hit image of `color` and `sprite` with a centred caption
  // (none when `caption` is empty).
  static Platform::Button& MakeButton(Platform::World& world, const std::string& name,
                                      Platform::Transform& parent, const Box& box,
                                      const Platform::Color& color, const std::string& sprite,
                                      const std::string& caption, int fontSize);
  // A label in its own rectangle.
  static Platform::Text& MakeLabel(
      Platform::World& world, const std::string& name, Platform::Transform& parent, const Box& box,
      const std::string& text, int fontSize, const Platform::Color& color,
      Platform::TextAlignment alignment = Platform::TextAlignment::MiddleCenter);
};

}  // namespace Content
