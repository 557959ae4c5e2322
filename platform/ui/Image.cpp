/*
 * Computes which part of an image's rectangle is drawn for its fill.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

#include "platform/ui/RectTransform.hpp"

namespace Platform {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Math::Clamp01(amount);
}

Rect Image::drawnRect() const {
  Rect r = rectTransform().rect();
  if (type_ != Type::Filled) return r;
  const float width = r.width * fillAmount_;
  // Keeps the right edge fixed: width 200 at 0.25 moves x by 150 and draws 50.
  if (fillOrigin_ == OriginHorizontal::Right) r.x += r.width - width;
  r.width = width;
  return r;
}

}  // namespace Platform
