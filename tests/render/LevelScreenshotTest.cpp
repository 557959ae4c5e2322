// The real program playing the first level with the autopilot, seen the way
// a player sees it: two screenshots of one run's course (frames 300 and 720
// of a fixed 1/60 s, so both runs play the same game), checked for the land
// beyond the walls where the sky once showed, the city itself, the HUD's level label and gold
// amount, the joystick under the autopilot's held pointer, and a changed picture once the tornado
// has moved on.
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

constexpr int kEarly = 300;  // the tornado on its way to the first block
constexpr int kLate = 720;   // breaking buildings further in

std::filesystem::path Scratch() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-level-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path Shot(int frames) {
  return Scratch() / ("level-" + std::to_string(frames) + ".png");
}

// Both runs at once, each from a fresh data folder so each starts the first
// level; sets `code` to 0 when both ran and gives what they wrote to stderr.
std::string RunBoth(int& code) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) {
    code = -1;
    return "CYCLONE_BINARY is not set (run the test through ctest)";
  }
  std::string command;
  for (int frames : {kEarly, kLate}) {
    const auto data = Scratch() / ("data-" + std::to_string(frames));
    std::filesystem::remove_all(data);
    std::filesystem::remove(Shot(frames));
    command += "'" + std::string(binary) + "' --autoplay --data-dir '" + data.string() +
               "' --screenshot '" + Shot(frames).string() + "' --frames " + std::to_string(frames) +
               " >/dev/null 2>>'" + (Scratch() / "stderr.txt").string() + "' & p" +
               std::to_string(frames) + "=$!; ";
  }
  command += "wait $p" + std::to_string(kEarly) + "; a=$?; wait $p" + std::to_string(kLate) +
             "; b=$?; exit $((a | b))";
  std::filesystem::remove(Scratch() / "stderr.txt");
  const int status = std::system(command.c_str());
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(Scratch() / "stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Sky(const PixelImage::Pixel& p) {
  // The sky's clear blue, green well above red: of the first level's city
  // only the small converter is that blue (the level has no upgrade pad);
  // the tornado's indigo core and icy shell have far less green.
  return p.b > p.r + 30 && p.g > p.r + 25;
}
bool HudWhite(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 240;  // the labels' pure white, brighter than any roof
}
bool Knob(const PixelImage::Pixel& p) {
  // The joystick's handle: white at 80 % over whatever lies under it, so
  // every channel is bright, but not the HUD's full white.
  const uint8_t least = std::min({p.r, p.g, p.b});
  return least >= 200 && least <= 235;
}

class LevelScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int code = 0;
    errors_ = new std::string(RunBoth(code));
    code_ = code;
  }
  static void TearDownTestSuite() {
    delete errors_;
    std::filesystem::remove_all(Scratch());
  }

  static PixelImage Load(int frames) {
    PixelImage image;
    EXPECT_EQ(code_, 0) << *errors_;
    EXPECT_EQ(PngFile::Read(Shot(frames), image), "") << *errors_;
    return image;
  }

  static inline int code_ = 0;
  static inline std::string* errors_ = nullptr;
};

// Regions of the 540 x 960 portrait screen, from the top left.
const Region kTopRows{0, 0, 540, 3};
const Region kCity{0, 250, 540, 600};
const Region kLevelLabel{170, 30, 370, 85};
const Region kGoldAmount{440, 35, 520, 80};
// Below the header, the progress bar and its "TO GO" count, and inside the
// edge indicators' band (they point along the play area's edges), under the
// lesson's card (its white letters end 306 pixels down).
const Region kBelowHeader{100, 310, 440, 560};
const Region kJoystickArea{60, 560, 480, 840};

TEST_F(LevelScreenshotTest, APlayerSeesTheSkyTheCityTheHudAndTheJoystick) {
  for (int frames : {kEarly, kLate}) {
    const PixelImage image = Load(frames);
    ASSERT_EQ(image.width, 540) << frames;
    ASSERT_EQ(image.height, 960) << frames;
    // The land beyond the walls reaches the top of the screen: no empty sky
    // where the city ends.
    EXPECT_LT(Count(image, kTopRows, Sky), Area(kTopRows) / 10) << "sky at frame " << frames;
    EXPECT_GT(Count(image, kCity, [](const auto& p) { return !Sky(p); }), Area(kCity) * 95 / 100)
        << "the city fills the middle at frame " << frames;
    // "LEVEL 1" in large letters, the gold amount in its pill; nothing of
    // that white below the header, where only the city is.
    EXPECT_GT(Count(image, kLevelLabel, HudWhite), 1000) << "level label at frame " << frames;
    EXPECT_GT(Count(image, kGoldAmount, HudWhite), 100) << "gold amount at frame " << frames;
    EXPECT_LT(Count(image, kBelowHeader, HudWhite), 50) << frames;
    // The autopilot steers by holding the pointer down on the joystick: its
    // handle, a disc some 75 pixels across, shows below the tornado.
    EXPECT_GT(Count(image, kJoystickArea, Knob), 2500) << "joystick handle at frame " << frames;
  }
}

TEST_F(LevelScreenshotTest, ThePictureChangesAsTheTornadoMovesOn) {
  const PixelImage early = Load(kEarly);
  const PixelImage late = Load(kLate);
  ASSERT_EQ(early.rgba.size(), late.rgba.size());
  // The camera follows the tornado through the city: most of the screen
  // shows something else (the HUD's frame and buttons stay).
  EXPECT_GT(CountChanged(early, late), 540 * 960 / 4);
}

}  // namespace
}  // namespace RenderTest
