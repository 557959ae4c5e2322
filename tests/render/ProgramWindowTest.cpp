// The `cyclone` program with a window, run as a separate process the way a
// player or a script runs it: a screenshot of the permanent scene, and the
// clear failures (no GL 3.3, no font, an unwritable screenshot path) that
// exit non-zero with a message instead of crashing. A headless run needs no
// display at all.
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

struct Outcome {
  int code;
  std::string err;
};

std::filesystem::path Scratch() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-program-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs the program with `environment` before it ("NAME=value ..." or "").
Outcome Cyclone(const std::string& environment, const std::string& arguments) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) return {-1, "CYCLONE_BINARY is not set (run the test through ctest)"};
  const auto err = Scratch() / "stderr.txt";
  const std::string command = environment + " '" + binary + "' --data-dir '" +
                              (Scratch() / "data").string() + "' " + arguments + " >/dev/null 2>'" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(ProgramWindowTest, AScreenshotRunSavesTheLastFrame) {
  const auto file = Scratch() / "home.png";
  std::filesystem::remove(file);
  const Outcome run = Cyclone("", "--screenshot '" + file.string() + "' --frames 20");
  ASSERT_EQ(run.code, 0) << run.err;
  PixelImage image;
  ASSERT_EQ(PngFile::Read(file, image), "");
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
  // The topmost rows show the sky over the city's far wall on most of their
  // width (the tallest buildings may reach into them; the header starts a
  // few rows lower).
  const PixelImage::Pixel corner = image.At(0, 0);
  const Color background{corner.r / 255.0f, corner.g / 255.0f, corner.b / 255.0f, 1};
  const Region top{0, 0, 540, 3};
  EXPECT_GT(CountNear(image, top, background, 3), Area(top) / 2);
}

TEST(ProgramWindowTest, FailuresExitNonZeroWithAMessage) {
  struct Case {
    const char* what;
    std::string environment;
    std::string arguments;
    const char* says;
  };
  const auto shot = Scratch() / "failed.png";
  const Case cases[] = {
      {"old GL", "MESA_GL_VERSION_OVERRIDE=3.0", "--frames 2", "OpenGL 3.3"},
      {"no font", "", "--font /nonexistent/Face.ttf --frames 2",
       "font file /nonexistent/Face.ttf is missing"},
      {"font is not a font", "", "--font /etc/hostname --frames 2", "not a TrueType font"},
      {"unwritable screenshot", "", "--screenshot /nonexistent/shot.png --frames 2",
       "cannot write the screenshot /nonexistent/shot.png"},
      {"screenshot onto a folder", "", "--screenshot '" + Scratch().string() + "' --frames 2",
       "cannot write the screenshot"},
      {"screenshot without a display", "env -u DISPLAY",
       "--screenshot '" + shot.string() + "' --frames 2", "needs a display"},
  };
  for (const Case& c : cases) {
    const Outcome run = Cyclone(c.environment, c.arguments);
    EXPECT_EQ(run.code, 1) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.what << ": " << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(ProgramWindowTest, HeadlessRunsNeedNoDisplay) {
  // A display that does not exist: a run that touched SDL video would fail.
  const Outcome run = Cyclone("DISPLAY=:4242", "--headless --frames 30");
  EXPECT_EQ(run.code, 0) << run.err;
}

}  // namespace
}  // namespace RenderTest
