#pragma once
// CanvasScaler: chooses the scale factor of the canvas on its object from the
// screen size, so a layout authored for one resolution fits every screen.
//
// ScaleWithScreenSize (the default) compares the screen with the reference
// resolution, 1080 x 1920 portrait, on a log scale: match 0 follows the
// width, 1 the height, in between blends the two. A 540 x 960 screen gives
// 0.5 for any match. ConstantPixelSize uses constantScaleFactor as it is.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class CanvasScaler final : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  const Vector2& referenceResolution() const { return reference_; }
  // Sizes are kept at least one pixel.
  void SetReferenceResolution(const Vector2& pixels);
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = Math::Clamp01(match); }
  float constantScaleFactor() const { return constant_; }
  void SetConstantScaleFactor(float factor) { constant_ = factor > 0 ? factor : 1; }

  // The scale factor for a canvas drawn over this many pixels.
  float ScaleFactorFor(const Vector2& screenPixels) const;

 private:
  ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
  Vector2 reference_{1080, 1920};
  float match_ = 0;
  float constant_ = 1;
};

}  // namespace Platform
