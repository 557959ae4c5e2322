/*
 * Bakes one font's glyphs, kFirst to kLast, into a single coverage bitmap and answers layout
 * questions from tables filled at the same time. Load reads and checks the file, packs the glyphs,
 * then converts metrics to fractions of the line height, so callers multiply by their text size.
 * On failure it returns null with the reason in `error`. Measure walks a line through GlyphOf and
 * Kerning, which both treat a character outside the range as '?'.
 */
#include "platform/render/FontAtlas.hpp"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace Platform {

namespace {

constexpr float kBakeHeight = 48;  // pixels per line in the atlas
constexpr int kAtlasWidth = 1024, kAtlasHeight = 512;
constexpr std::uintmax_t kMaxFontBytes = 64u << 20;

}  // namespace

std::filesystem::path FontAtlas::DefaultFile() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
  const std::string name = "font file " + file.string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = name + " is missing or unreadable (" + ec.message() + "); install fonts-dejavu-core";
    return nullptr;
  }
  // Checked before the read, so a file above 64 MiB is never pulled into memory.
  if (size > kMaxFontBytes || size < 12) {
    error = name + " is " + std::to_string(size) + " bytes, not a TrueType font";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  // A failed open yields no bytes and ends here, before the parser is handed an empty buffer.
  if (!in.good() && !in.eof()) {
    error = name + " could not be read";
    return nullptr;
  }
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  // `info` keeps a pointer into `bytes`, so the buffer must outlive the kerning lookups below.
  if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
    error = name + " is not a TrueType font";
    return nullptr;
  }

  auto atlas = std::make_unique<FontAtlas>();
  atlas->width_ = kAtlasWidth;
  atlas->height_ = kAtlasHeight;
  atlas->coverage_.assign(static_cast<size_t>(kAtlasWidth * kAtlasHeight), 0);
  std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas->coverage_.data(), kAtlasWidth, kAtlasHeight, 0, 2, nullptr)) {
    error = name + ": could not start the glyph atlas";
    return nullptr;
  }
  // Must sit between PackBegin, which resets oversampling to 1, and the packing. Each glyph takes
  // about four times the area, but its offsets and advance stay in unscaled pixels.
  stbtt_PackSetOversampling(&pack, 2, 2);
  const int ok =
      stbtt_PackFontRange(&pack, bytes.data(), offset, kBakeHeight, static_cast<int>(kFirst),
                          static_cast<int>(packed.size()), packed.data());
  // Comes before the test of `ok` so that the packer's memory is freed on both paths.
  stbtt_PackEnd(&pack);
  if (!ok) {
    error = name + ": its glyphs do not fit the atlas";
    return nullptr;
  }

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The font's descent is normally negative, so the difference is the full height: 800 and -200
  // give 800 / 1000 = 0.8.
  atlas->ascent_ = static_cast<float>(ascent) / static_cast<float>(ascent - descent);
  const float w = kAtlasWidth, h = kAtlasHeight;
  for (const stbtt_packedchar& p : packed) {
    Glyph g;
    g.left = p.xoff / kBakeHeight;
    g.right = p.xoff2 / kBakeHeight;
    // stb's y runs down from the baseline and is flipped here to run up: a yoff of -36 becomes 36
    // / 48 = 0.75 above it.
    g.top = -p.yoff / kBakeHeight;
    g.bottom = -p.yoff2 / kBakeHeight;
    g.u0 = p.x0 / w;
    g.u1 = p.x1 / w;
    g.v0 = p.y0 / h;
    g.v1 = p.y1 / h;
    g.advance = p.xadvance / kBakeHeight;
    atlas->glyphs_.push_back(g);
  }
  const int count = static_cast<int>(packed.size());
  // Font units to line heights: the scale to 48 pixels, divided by 48 again.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeHeight) / kBakeHeight;
  atlas->kerning_.resize(static_cast<size_t>(count * count));
  for (int a = 0; a < count; ++a) {
    for (int b = 0; b < count; ++b) {
      const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(kFirst) + a,
                                                  static_cast<int>(kFirst) + b);
      // One row per left character, one column per right; Kerning must index in the same order.
      atlas->kerning_[static_cast<size_t>(a * count + b)] = static_cast<float>(k) * scale;
    }
  }
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(char32_t c) const {
  if (c < kFirst || c > kLast) c = U'?';
  return glyphs_[c - kFirst];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  auto index = [](char32_t c) { return c < kFirst || c > kLast ? U'?' - kFirst : c - kFirst; };
  const size_t count = kLast - kFirst + 1;
  return kerning_.empty() ? 0 : kerning_[index(left) * count + index(right)];
}

float FontAtlas::Measure(std::string_view line) const {
  float width = 0;
  char32_t previous = 0;
  for (char c : line) {
    // A multi-byte character adds one advance, looked up by its lead byte: é (C3 A9) counts once,
    // as C3.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // UTF-8 continuation
    const char32_t code = static_cast<unsigned char>(c);
    // `previous` is 0 at the start, so the first character gets no kerning.
    if (previous) width += Kerning(previous, code);
    width += GlyphOf(code).advance;
    previous = code;
  }
  return width;
}

}  // namespace Platform
