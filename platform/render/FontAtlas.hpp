#pragma once
// FontAtlas: a TrueType font rasterised once into a coverage texture, with
// the metrics text layout needs.
//
// The printable ASCII characters are baked (stb_truetype, oversampled for
// smooth edges when scaled); anything else draws as '?'. Metrics are in line
// heights: a glyph of a 48-unit text is its metrics times 48. Coverage rows
// run top first; glyph boxes are y up from the baseline.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class FontAtlas {
 public:
  struct Glyph {
    float left = 0, bottom = 0, right = 0, top = 0;  // box from the pen on the baseline
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;            // texture coordinates, v0 the top
    float advance = 0;
  };

  // The face the game draws with (DejaVu Sans Bold from fonts-dejavu-core).
  static std::filesystem::path DefaultFile();
  // Null with a message that names the file when it is missing, unreadable,
  // too big or not a TrueType font.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string& error);

  const Glyph& GlyphOf(char32_t c) const;
  // Above the baseline, and the whole line (ascent + descent = 1).
  float ascent() const { return ascent_; }
  // The pen's extra move between two characters (negative pulls them
  // together, as in "AV"), in line heights.
  float Kerning(char32_t left, char32_t right) const;
  // Width of one line in line heights, kerning included.
  float Measure(std::string_view line) const;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& coverage() const { return coverage_; }

 private:
  static constexpr char32_t kFirst = 32, kLast = 126;
  std::vector<Glyph> glyphs_;
  std::vector<float> kerning_;  // [left * count + right], both from kFirst
  float ascent_ = 0.8f;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> coverage_;
};

}  // namespace Platform
