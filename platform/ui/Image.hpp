#pragma once
// Image: a coloured sprite or shape on a canvas, optionally drawn only in
// part, as a horizontal fill (the level progress bar).
//
// `sprite` names what is drawn: a shape the renderer knows ("Circle",
// "RoundedRect"...) or a sprite of the game's content; empty draws a plain
// rectangle. With type Filled, fillAmount (0..1) of the width is drawn, from
// the left edge (fillOrigin Left) or the right one. The pointer hits the
// whole rectangle, filled or not.
#include <string>
#include <utility>

#include "platform/camera/Rect.hpp"
#include "platform/ui/Graphic.hpp"

namespace Platform {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal };
  enum class OriginHorizontal { Left, Right };

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) { sprite_ = std::move(name); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return FillMethod::Horizontal; }
  OriginHorizontal fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(OriginHorizontal origin) { fillOrigin_ = origin; }
  // Kept within [0, 1]; a value that is not a number counts as 0.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The part of the rect that is drawn, in the rect's local space.
  Rect drawnRect() const;

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  OriginHorizontal fillOrigin_ = OriginHorizontal::Left;
  float fillAmount_ = 1;
};

}  // namespace Platform
