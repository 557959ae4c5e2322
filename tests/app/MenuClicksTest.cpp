// The program played through its menus by real taps: the autopilot and an
// input script press play, an upgrade, and continue at the buttons' places
// on the screen; the analytics outbox and the stored records show what the
// taps did. Bad --input files stop the program with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/CycloneProgram.hpp"
#include "app/InputReplay.hpp"
#include "platform/core/Log.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::FreshFolder;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The shipped walkthrough: tap to play, a tap on a disabled upgrade, a
// purchase, a tap outside every button, the developer key that completes
// the level, continue.
std::filesystem::path Walkthrough() {
  return std::filesystem::path(CYCLONE_CONTENT_DIR).parent_path().parent_path() / "tools" /
         "input" / "menu-walkthrough.input";
}

TEST(MenuClicksTest, AnInputScriptPlaysALevelThroughTheMenus) {
  const auto dir = FreshFolder("clicks-script");
  ASSERT_TRUE(std::filesystem::is_regular_file(Walkthrough())) << Walkthrough();
  const ProgramRun r = RunCyclone(
      {"--headless", "--input", Walkthrough().string(), "--data-dir", (dir / "data").string()});
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string outbox = ReadFile(dir / "data" / "analytics.ndjson");
  EXPECT_EQ(Count(outbox, "\"Button:Clicked:BtnClick_Play\""), 1) << outbox;
  EXPECT_EQ(Count(outbox, "\"Button:Clicked:BtnClick_Continue\""), 1) << outbox;
  EXPECT_EQ(Count(outbox, "\"Complete\""), 1) << outbox;
  EXPECT_NE(r.out.find("debug key: completes the level"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("GameStatus_Init     state ready, level 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("stopped after 212 frames"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"({"powerUpgradeLevel":0,"widthUpgradeLevel":1,"incomeUpgradeLevel":0})"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(R"(__ENTITY(CurrencyData)#default = {"Gold":0})"), std::string::npos)
      << r.out;
}

TEST(MenuClicksTest, TheAutopilotTapsPlayBuysAndContinues) {
  const auto dir = FreshFolder("clicks-autopilot");
  const ProgramRun r = RunCyclone(
      {"--headless", "--autoplay", "--levels", "2", "--data-dir", (dir / "data").string()});
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  const std::string outbox = ReadFile(dir / "data" / "analytics.ndjson");
  EXPECT_EQ(Count(outbox, "\"Button:Clicked:BtnClick_Play\""), 1) << outbox;
  EXPECT_EQ(Count(outbox, "\"Button:Clicked:BtnClick_Continue\""), 1) << outbox;
  EXPECT_NE(r.out.find("autopilot: buys WIDTH for 100 at (540, 175)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("autopilot: presses BtnClick_Continue at (540, 576)\n"), std::string::npos)
      << r.out;
  // Bought on the panel and stored (later levels may buy more).
  std::smatch width;
  ASSERT_TRUE(std::regex_search(r.out, width, std::regex(R"("widthUpgradeLevel":(\d+))"))) << r.out;
  EXPECT_GE(std::stoi(width[1]), 1) << r.out;
}

TEST(MenuClicksTest, UnusableInputFilesStopTheProgramWithAMessage) {
  const auto dir = FreshFolder("clicks-bad");
  std::filesystem::create_directories(dir / "folder.input");
  {
    std::ofstream big(dir / "big.input");
    big << "cyclone-input 1\n";
  }
  std::filesystem::resize_file(dir / "big.input", 17u * 1024u * 1024u);
  const std::pair<std::string, std::string> cases[] = {
      {"missing.input", "cannot find the input script"},
      {"folder.input", "is not a file"},
      {"big.input", "is larger than 16 MB"}};
  for (const auto& [name, message] : cases) {
    const ProgramRun r = RunCyclone(
        {"--headless", "--input", (dir / name).string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 2) << name;
    EXPECT_NE(r.err.find("cyclone: --input: " + std::string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << name << ": " << r.err;
  }
}

TEST(MenuClicksTest, GarbageInAScriptIsSkippedAndPressesNothing) {
  const auto dir = FreshFolder("clicks-garbage");
  {
    std::ofstream file(dir / "junk.input", std::ios::binary);
    file << "cyclone-input 1\nclock frames\n";
    file << "5 move nan 10\n6 up 1e999 -1e999\n7 down 270\n8 sideways 1 2\n-3 down 1 1\n";
    file << "9 keydown NoSuchKey\n" << std::string(5000, '(') << "\n\x01\xff\xfe garbage\n";
  }
  const ProgramRun r = RunCyclone({"--headless", "--input", (dir / "junk.input").string(),
                                   "--data-dir", (dir / "data").string()});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Count(r.out, "GameStatus_Start"), 0) << r.out;
}

// A run lasts until two seconds after the script's last event, on either
// clock; an event past the 24 hours a script may play is dropped, so one
// stray number cannot make the run last for ever.
TEST(MenuClicksTest, AScriptRunLastsTwoSecondsPastItsLastEvent) {
  const struct {
    const char* text;
    int frames;
  } cases[] = {{"cyclone-input 1\nclock frames\n90 up 1 1\n", 90 + 120},
               {"cyclone-input 1\nclock seconds\n1.5 up 1 1\n", 90 + 120},
               {"cyclone-input 1\n", 120},
               {"cyclone-input 1\nclock frames\n5184000 up 1 1\n", 5184000 + 120},
               {"cyclone-input 1\nclock frames\n1e300 up 1 1\n", 120}};
  for (const auto& c : cases) {
    const auto script = Platform::InputScript::Parse(c.text);
    EXPECT_EQ(App::InputReplay::FramesFor(script, 1.0f / 60.0f), c.frames) << c.text;
  }
}

TEST(MenuClicksTest, InputNeedsAFileAndTakesTheButtonsAlone) {
  const auto missing = App::CommandLine::Parse({"--input"});
  EXPECT_FALSE(missing.options);
  EXPECT_EQ(missing.error, "--input needs an input script file");
  const auto both = App::CommandLine::Parse({"--autoplay", "--input", "walk.input"});
  EXPECT_FALSE(both.options);
  EXPECT_EQ(both.error, "--input and --autoplay both press the buttons; choose one");
  const auto ok = App::CommandLine::Parse({"--input", "walk.input"});
  ASSERT_TRUE(ok.options);
  EXPECT_EQ(ok.options->inputScript, "walk.input");
}

}  // namespace
