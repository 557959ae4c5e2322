/*
 * Turns a string into positioned, textured glyph quads for one box. The line count fixes the
 * block's height and top edge; each line is then measured and aligned by itself while a pen walks
 * its characters. Quads are appended to the caller's vector, which is never cleared here.
 */
#include "platform/render/TextLayout.hpp"

#include "platform/render/FontAtlas.hpp"

namespace Platform {

namespace {

// Relies on the enum counting row by row, three columns each: value 5 gives column 2 (right) and
// row 1 (middle).
int Column(TextAlignment a) {
  return static_cast<int>(a) % 3;  // left, centre, right
}
int Row(TextAlignment a) {
  return static_cast<int>(a) / 3;  // upper, middle, lower
}

}  // namespace

void TextLayout::Lay(const FontAtlas& font, std::string_view text, const Rect& box,
                     float lineHeight, TextAlignment alignment, std::vector<GlyphQuad>& out) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const float blockHeight = static_cast<float>(lines) * lineHeight;
  float top = box.yMax();
  // With a box from 0 to 100 and two lines of 20, the block is 40 high, so top is 70 here.
  if (Row(alignment) == 1) top = box.center().y + blockHeight * 0.5f;
  if (Row(alignment) == 2) top = box.yMin() + blockHeight;

  size_t begin = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(begin, end - begin);
    const float width = font.Measure(row) * lineHeight;
    float pen = box.xMin();
    if (Column(alignment) == 1) pen = box.center().x - width * 0.5f;
    if (Column(alignment) == 2) pen = box.xMax() - width;
    const float baseline = top - static_cast<float>(line) * lineHeight - font.ascent() * lineHeight;
    char32_t previous = 0;
    for (char c : row) {
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // UTF-8 continuation
      const char32_t code = static_cast<unsigned char>(c);
      if (previous) pen += font.Kerning(previous, code) * lineHeight;
      previous = code;
      const FontAtlas::Glyph& g = font.GlyphOf(code);
      if (c != ' ' && g.right > g.left && g.top > g.bottom) {
        out.push_back({{pen + g.left * lineHeight, baseline + g.bottom * lineHeight},
                       {pen + g.right * lineHeight, baseline + g.top * lineHeight},
                       {g.u0, g.v1},
                       {g.u1, g.v0}});
      }
      pen += g.advance * lineHeight;
    }
    // Skips the newline; a trailing one leaves an empty last row, still counted in the height.
    begin = end + 1;
  }
}

}  // namespace Platform
