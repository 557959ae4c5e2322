#pragma once
// Text: a label on a canvas (the gold amount, "LEVEL 3", a price, "MAX").
//
// The text is drawn in its RectTransform's rect at the anchor's place, one
// line per '\n'; fontSize is the line height in canvas units (reference
// pixels), so it scales with the canvas like everything else.
#include <string>
#include <utility>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextAlignment.hpp"

namespace Platform {

class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Kept at least 1.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment anchor) { alignment_ = anchor; }

 private:
  std::string text_;
  int fontSize_ = 48;
  TextAlignment alignment_ = TextAlignment::MiddleCenter;
};

}  // namespace Platform
