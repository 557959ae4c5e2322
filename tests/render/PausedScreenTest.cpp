// A window that loses the focus shows PAUSED over the dimmed game, and the
// game comes back as it was: the window loop marks the screen unfocused and
// draws one frame, which is what this test does in the real game in a real
// window (a --screenshot run never pauses, so its pictures stay the same).
//
// With CYCLONE_PICTURE_DIR set, the paused frame is also saved there as
// paused.png (the README's picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/camera/Screen.hpp"
#include "render/WindowGame.hpp"

namespace RenderTest {
namespace {

bool White(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 240;
}
float MeanBrightness(const PixelImage& image, const Region& r) {
  double sum = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) sum += Brightness(image, x, y);
  return static_cast<float>(sum / Area(r));
}

TEST(PausedScreenTest, LosingTheFocusShowsPausedOverTheDimmedGameAndComingBackClearsIt) {
  WindowGame game("paused", 540, 960);
  ASSERT_TRUE(game.open());
  game.Play();
  const PixelImage playing = game.Frames(90);

  Platform::Screen::Of(game.world).SetFocused(false);
  const PixelImage paused = game.Frames(1);
  if (const char* folder = std::getenv("CYCLONE_PICTURE_DIR"))
    std::filesystem::copy_file(game.shot(), std::filesystem::path(folder) / "paused.png",
                               std::filesystem::copy_options::overwrite_existing);
  // "PAUSED" in large white letters across the middle (the lesson's hand is
  // there while playing).
  const Region middle{60, 430, 480, 530};
  EXPECT_GT(Count(paused, middle, White), 2000) << "PAUSED in the middle";
  // Nothing else as bright: the lesson's pointer hand, drawn above the
  // menus, does not cover the word.
  int elsewhere =
      Count(paused, {0, 0, 540, 960}, White) - Count(paused, {20, 430, 520, 530}, White);
  EXPECT_LT(elsewhere, 100) << "white outside PAUSED";
  // The whole game dimmed under it, the header too.
  const Region city{0, 600, 540, 760}, header{0, 0, 540, 200};
  EXPECT_LT(MeanBrightness(paused, city), MeanBrightness(playing, city) * 0.6f);
  EXPECT_LT(MeanBrightness(paused, header), MeanBrightness(playing, header) * 0.6f);

  Platform::Screen::Of(game.world).SetFocused(true);
  const PixelImage back = game.Frames(2);
  // The header's labels at their full white again, no shade over the game.
  EXPECT_GT(Count(back, header, White), 1000) << "the game again, no PAUSED";
  EXPECT_LT(Count(paused, header, White), 50);
  EXPECT_GT(MeanBrightness(back, header), MeanBrightness(playing, header) * 0.9f);
}

}  // namespace
}  // namespace RenderTest
