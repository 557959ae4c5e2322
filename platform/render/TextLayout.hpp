#pragma once
// TextLayout: places the glyphs of a text in a box, line by line.
//
// Coordinates are 2D with y up (canvas units, or a label's own plane); each
// '\n' starts a line one lineHeight lower. The alignment places the block of
// lines in the box; text wider or taller than the box overflows it evenly
// around the aligned edge, as labels in a game do.
#include <string_view>
#include <vector>

#include "platform/camera/Rect.hpp"
#include "platform/core/Math.hpp"
#include "platform/ui/TextAlignment.hpp"

namespace Platform {

class FontAtlas;

struct GlyphQuad {
  Vector2 min;    // bottom-left
  Vector2 max;    // top-right
  Vector2 uvMin;  // texture coordinates at min
  Vector2 uvMax;  // at max
};

class TextLayout {
 public:
  static void Lay(const FontAtlas& font, std::string_view text, const Rect& box, float lineHeight,
                  TextAlignment alignment, std::vector<GlyphQuad>& out);
};

}  // namespace Platform
