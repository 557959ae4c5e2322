// The real program on the first level with the autopilot, as a new player
// sees it: at the start the lesson's steering hint shows under the HUD, and
// the success screen says what the level earned. Both runs at once, each
// from a fresh data folder, frames of a fixed 1/60 s.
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

constexpr int kStart = 60;      // a second into the lesson: the tornado not yet steered
constexpr int kSuccess = 1730;  // the lesson won, the success screen up

std::filesystem::path Scratch() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-lesson-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path Shot(int frames) {
  return Scratch() / ("lesson-" + std::to_string(frames) + ".png");
}

int RunBoth(std::string& errors) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) {
    errors = "CYCLONE_BINARY is not set (run the test through ctest)";
    return -1;
  }
  std::string command;
  for (int frames : {kStart, kSuccess}) {
    const auto data = Scratch() / ("data-" + std::to_string(frames));
    std::filesystem::remove_all(data);
    command += "'" + std::string(binary) + "' --autoplay --data-dir '" + data.string() +
               "' --screenshot '" + Shot(frames).string() + "' --frames " + std::to_string(frames) +
               " >/dev/null 2>>'" + (Scratch() / "stderr.txt").string() + "' & p" +
               std::to_string(frames) + "=$!; ";
  }
  command += "wait $p" + std::to_string(kStart) + "; a=$?; wait $p" + std::to_string(kSuccess) +
             "; b=$?; exit $((a | b))";
  std::filesystem::remove(Scratch() / "stderr.txt");
  const int status = std::system(command.c_str());
  std::ifstream in(Scratch() / "stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  errors = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lesson's card: a warm orange (0.95, 0.45, 0.10) band across the
// screen under the HUD's rows (540 x 960 portrait).
const Region kHintBand{40, 274, 500, 302};
const Color kCard{0.95f, 0.45f, 0.10f, 1.0f};
// The earned gold ("+510") in the middle of the success screen.
const Region kEarnedGold{150, 430, 390, 495};
const Color kGold{1.0f, 0.80f, 0.12f, 1.0f};

TEST(TutorialScreenTest, TheLessonHintsAtTheStartAndTheSuccessScreenShowsTheGold) {
  std::string errors;
  ASSERT_EQ(RunBoth(errors), 0) << errors;
  PixelImage start, success;
  ASSERT_EQ(PngFile::Read(Shot(kStart), start), "") << errors;
  ASSERT_EQ(PngFile::Read(Shot(kSuccess), success), "") << errors;

  // The card fills its band (the edge indicators, orange too, are small
  // circles that cover a fraction of it at most).
  EXPECT_GT(CountNear(start, kHintBand, kCard, 40), Area(kHintBand) * 6 / 10)
      << "the steering hint at the start";
  EXPECT_LT(CountNear(success, kHintBand, kCard, 40), Area(kHintBand) / 10)
      << "no hint over the success screen";
  // The gold's digits, large and golden, where the play picture has none.
  EXPECT_GT(CountNear(success, kEarnedGold, kGold, 50), Area(kEarnedGold) / 10)
      << "the earned gold on the success screen";
  EXPECT_LT(CountNear(start, kEarnedGold, kGold, 50), Area(kEarnedGold) / 40);
  std::filesystem::remove_all(Scratch());
}

}  // namespace
}  // namespace RenderTest
