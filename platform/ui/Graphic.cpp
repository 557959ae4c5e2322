/*
 * Ties a graphic to its rectangle and its nearest canvas, and hit-tests the pointer against that
 * rectangle.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScreenPoints.hpp"

namespace Platform {

RectTransform& Graphic::rectTransform() const {
  return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return gameObject().FindInParents<Canvas>();
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
  return RectContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

// Fetching the rectangle here adds a missing one at once, before layout or a raycast asks for it.
void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace Platform
