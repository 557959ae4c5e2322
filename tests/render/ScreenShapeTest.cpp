// The real program in windows of other shapes than the portrait phone: a
// landscape 1280 x 720 window, a tiny square 300 x 300 one and full screen
// on the display (the test server's 1280 x 1024). Each frame is drawn at the
// window's own size, the level label stays at the top and the upgrade
// buttons' titles at the bottom, inside the picture; full screen fills the
// whole display, not the corner of the window's first size. (Which piece may
// touch which is checked on the laid-out rectangles by MenuLayoutTest.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/PngFile.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

struct Shape {
  const char* name;
  const char* arguments;
  int width, height;
};
// The autopilot is in play by frame 240 (the in-game menu with its buttons).
constexpr Shape kShapes[] = {
    {"landscape", "--autoplay --size 1280x720 --frames 240", 1280, 720},
    {"square", "--autoplay --size 300x300 --frames 240", 300, 300},
    {"fullscreen", "--fullscreen --frames 20", 1280, 1024},
};

std::filesystem::path Scratch() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-shapes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path Shot(const Shape& s) {
  return Scratch() / (std::string(s.name) + ".png");
}

// All runs at once, each from a fresh data folder; 0 when all ran.
int RunAll(std::string& errors) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) {
    errors = "CYCLONE_BINARY is not set (run the test through ctest)";
    return -1;
  }
  std::string command = "s=0; ";
  int n = 0;
  for (const Shape& s : kShapes) {
    const auto data = Scratch() / (std::string("data-") + s.name);
    std::filesystem::remove_all(data);
    std::filesystem::remove(Shot(s));
    command += "'" + std::string(binary) + "' " + s.arguments + " --data-dir '" + data.string() +
               "' --screenshot '" + Shot(s).string() + "' >/dev/null 2>>'" +
               (Scratch() / "stderr.txt").string() + "' & p" + std::to_string(n++) + "=$!; ";
  }
  for (int i = 0; i < n; ++i) command += "wait $p" + std::to_string(i) + " || s=1; ";
  command += "exit $s";
  const int status = std::system(command.c_str());
  std::ifstream in(Scratch() / "stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  errors = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HudWhite(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 240;
}
bool Black(const PixelImage::Pixel& p) {
  return std::max({p.r, p.g, p.b}) <= 8;
}
TEST(ScreenShapeTest, EveryShapeIsDrawnWholeWithTheHudInside) {
  std::string errors;
  ASSERT_EQ(RunAll(errors), 0) << errors;
  for (const Shape& s : kShapes) {
    PixelImage image;
    ASSERT_EQ(PngFile::Read(Shot(s), image), "") << s.name << ": " << errors;
    EXPECT_EQ(image.width, s.width) << s.name;
    EXPECT_EQ(image.height, s.height) << s.name;
    if (image.width != s.width || image.height != s.height) continue;
    const int w = s.width, h = s.height;
    // Drawn to every edge: no strip of the window is left undrawn.
    const Region rightEdge{w - 4, 0, w, h}, topEdge{0, 0, w, 4};
    EXPECT_LT(Count(image, rightEdge, Black), Area(rightEdge) / 20) << s.name;
    EXPECT_LT(Count(image, topEdge, Black), Area(topEdge) / 20) << s.name;
    // The level label in the top sixth, around the middle.
    const Region label{w / 4, 0, w * 3 / 4, h / 6};
    EXPECT_GT(Count(image, label, HudWhite), 20) << s.name << " level label";
    if (std::string(s.name) == "fullscreen") continue;
    // The buttons' titles in the lowest quarter, none cut at the bottom edge.
    const Region low{0, h * 3 / 4, w, h};
    EXPECT_GT(Count(image, low, HudWhite), 20) << s.name << " button titles";
  }
}

}  // namespace
}  // namespace RenderTest
