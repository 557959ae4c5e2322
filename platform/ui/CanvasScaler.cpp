#include "platform/ui/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

namespace Platform {

void CanvasScaler::SetReferenceResolution(const Vector2& pixels) {
  reference_ = Vector2(std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f));
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenPixels) const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constant_;
  if (!(screenPixels.x > 0) || !(screenPixels.y > 0)) return 1;
  // On a log scale, so that matching halfway between a screen twice as wide
  // and one half as high gives 1, not 1.25.
  const float logWidth = std::log2(screenPixels.x / reference_.x);
  const float logHeight = std::log2(screenPixels.y / reference_.y);
  return std::exp2(Math::LerpUnclamped(logWidth, logHeight, match_));
}

}  // namespace Platform
