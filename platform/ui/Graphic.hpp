#pragma once
// Graphic: something drawn on a canvas (an Image, a Text), with a colour and
// the choice to take the pointer.
//
// A graphic is drawn and can be hit while it is enabled on an object active
// in the hierarchy, inside a canvas. Its area is its RectTransform's rect
// (added with the defaults when the object has none). With raycastTarget
// false the pointer passes through it to whatever lies below.
#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform& rectTransform() const;
  // The nearest canvas on this object or its parents; null outside any.
  Canvas* canvas() const;
  // Whether the screen point, seen through the camera (ScreenPoints's
  // convention), falls on this graphic. Derived graphics may narrow the area.
  virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

  void Awake() override;

 protected:
  Graphic() = default;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace Platform
