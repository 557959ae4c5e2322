#pragma once
// WorldText: a text label in the 3D scene, drawn at its object's Transform
// (position, rotation, scale) rather than on a canvas: the floating "+50$"
// over the tornado.
//
// fontSize is the line height in world units before the Transform's scale;
// the alignment places the text relative to the object's position (centre by
// default). Shown while enabled on an active object; never takes the pointer.
#include <string>
#include <utility>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/ui/TextAlignment.hpp"

namespace Platform {

class WorldText final : public Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // World units, kept above 0.
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : fontSize_; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment anchor) { alignment_ = anchor; }
  // Shown now: enabled on an object active in the hierarchy, with text.
  bool isVisible() const { return isActiveAndEnabled() && !text_.empty(); }

  // Listed in the World's CanvasRegistry while enabled, for the renderer.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  Color color_ = Color::white();
  float fontSize_ = 1;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace Platform
