// The interface font and PNG files: a real TrueType face loads and lays out
// text where its alignment says; missing, empty, oversized and non-font
// files are refused with a message that names them; PNGs round-trip and a
// path that cannot be written is reported, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/render/FontAtlas.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/TextLayout.hpp"

using namespace Platform;

namespace {

std::filesystem::path Scratch(const std::string& name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-font-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir / name;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(FontAtlasTest, BadFontFilesAreRefusedWithTheirName) {
  const auto garbage = Scratch("garbage.ttf");
  WriteBytes(garbage, std::string(4096, '\x7f'));
  const auto tiny = Scratch("tiny.ttf");
  WriteBytes(tiny, "ttf");
  const auto huge = Scratch("huge.ttf");
  {
    std::ofstream out(huge, std::ios::binary);
    out.seekp((65 << 20) - 1);
    out.put('\0');
  }
  struct Case {
    std::filesystem::path file;
    const char* says;
  };
  const Case cases[] = {
      {Scratch("missing.ttf"), "is missing or unreadable"},
      {Scratch(""), "is missing or unreadable"},  // a folder
      {garbage, "is not a TrueType font"},
      {tiny, "not a TrueType font"},
      {huge, "not a TrueType font"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(FontAtlas::Load(c.file, error), nullptr) << c.file;
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(FontAtlasTest, TheDefaultFaceLaysTextOutByItsAlignment) {
  std::string error;
  auto font = FontAtlas::Load(FontAtlas::DefaultFile(), error);
  ASSERT_TRUE(font) << error;
  EXPECT_GT(font->Measure("MM"), 1.9f * font->Measure("M"));
  // Kerning pulls "AV" together; "MM" has none.
  EXPECT_LT(font->Measure("AV"), font->Measure("A") + font->Measure("V") - 0.01f);
  EXPECT_FLOAT_EQ(font->Measure("MM"), 2 * font->Measure("M"));
  EXPECT_FLOAT_EQ(font->Measure("caf\xc3\xa9"), font->Measure("caf?"));  // one glyph for é
  EXPECT_GT(font->ascent(), 0.5f);
  EXPECT_LT(font->ascent(), 1.0f);

  const Rect box(0, 0, 400, 200);
  struct Case {
    TextAlignment alignment;
    float left, right, top, bottom;  // which edges the text must keep to, NaN: free
  };
  const float free = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {TextAlignment::UpperLeft, 0, free, 200, free},
      {TextAlignment::MiddleCenter, free, free, free, free},
      {TextAlignment::LowerRight, free, 400, free, 0},
  };
  for (const Case& c : cases) {
    std::vector<GlyphQuad> quads;
    TextLayout::Lay(*font, "AB\nC", box, 50, c.alignment, quads);
    ASSERT_EQ(quads.size(), 3u);
    Vector2 lo(1e9f), hi(-1e9f);
    for (const GlyphQuad& q : quads) {
      lo = glm::min(lo, q.min);
      hi = glm::max(hi, q.max);
    }
    // Two lines: C sits one line below A.
    EXPECT_NEAR(quads[0].min.y - quads[2].min.y, 50, 2);  // C dips a little below
    if (!std::isnan(c.left)) {
      EXPECT_NEAR(lo.x, c.left, 6);
    }
    if (!std::isnan(c.right)) {
      EXPECT_NEAR(hi.x, c.right, 6);
    }
    if (!std::isnan(c.top)) {
      EXPECT_NEAR(hi.y, c.top, 12);
    }
    if (!std::isnan(c.bottom)) {
      EXPECT_NEAR(lo.y, c.bottom, 12);
    }
    if (c.alignment == TextAlignment::MiddleCenter) {
      EXPECT_NEAR((lo.x + hi.x) / 2, 200, 15);
      EXPECT_NEAR((lo.y + hi.y) / 2, 100, 15);
    }
  }
}

TEST(PngFileTest, PicturesRoundTripAndUnwritablePathsAreReported) {
  PixelImage image;
  image.width = 3;
  image.height = 2;
  for (int i = 0; i < 6; ++i)
    image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 40), 7, 200, 255});
  const auto file = Scratch("picture.png");
  EXPECT_EQ(PngFile::Write(file, image), "");
  PixelImage back;
  EXPECT_EQ(PngFile::Read(file, back), "");
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);
  EXPECT_EQ(back.At(2, 1).r, 200);  // the last pixel: x 2 of the bottom row

  for (const auto& bad : {Scratch("no-such-folder") / "x.png", Scratch("")}) {
    const std::string error = PngFile::Write(bad, image);
    EXPECT_NE(error.find("cannot write the PNG " + bad.string()), std::string::npos) << error;
  }
  EXPECT_NE(PngFile::Write(file, PixelImage{}).find("empty"), std::string::npos);
  const auto notPng = Scratch("not.png");
  WriteBytes(notPng, "hello");
  EXPECT_NE(PngFile::Read(notPng, back).find("cannot read the PNG"), std::string::npos);
}

}  // namespace
