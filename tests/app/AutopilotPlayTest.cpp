// The autopilot plays the real game, headless, from a fresh data folder: it
// steers the tornado through the on-screen joystick, destroys buildings,
// sells and picks up bills, and completes the tutorial and the ordered
// levels without the debug finish. The next program run continues at the
// next level with the same gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CycloneProgram.hpp"
#include "platform/core/Log.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::LevelLine;
using TestSupport::LevelLines;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

int StoredGold(const std::string& out) {
  std::smatch m;
  const std::regex stored(R"(__ENTITY\(CurrencyData\)#default = \{"Gold":(-?\d+)\})");
  return std::regex_search(out, m, stored) ? std::stoi(m[1]) : -1;
}

}  // namespace

TEST(AutopilotPlayTest, CompletesTheFirstLevelsForRealAndTheNextRunGoesOn) {
  const TestSupport::FreshFolder dir("autopilot-play", false);
  // The tutorial and both ordered levels.
  const ProgramRun first =
      RunCyclone({"--headless", "--autoplay", "--levels", "3", "--data-dir", dir.string()});
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_NE(first.out.find("3 of 3 levels completed"), std::string::npos);
  EXPECT_EQ(first.out.find("completes the level"), std::string::npos) << "the debug finish";

  const std::vector<LevelLine> levels = LevelLines(first.out);
  ASSERT_EQ(levels.size(), 3u) << first.out;
  EXPECT_EQ(levels[0].name, "Tutorial");
  EXPECT_EQ(levels[1].name, "Downtown");
  EXPECT_EQ(levels[2].name, "Harbor");
  // The Income level bought by the end: payouts were never worth more.
  std::smatch incomeLevel;
  ASSERT_TRUE(
      std::regex_search(first.out, incomeLevel, std::regex(R"("incomeUpgradeLevel":(\d+))")));
  const int payout = 10 * (1 + std::stoi(incomeLevel[1]));
  int sold = 0, bills = 0, earned = 0;
  for (const LevelLine& l : levels) {
    SCOPED_TRACE(l.name);
    EXPECT_GT(l.seconds, 5.0f) << "a level takes a while to destroy";
    EXPECT_GT(l.pieces, 0);
    // Gold comes from bills (50 each) and the payouts of 10 per Income level
    // (plus one) for every 30 pieces.
    EXPECT_GE(l.gold, 50 * l.bills);
    EXPECT_EQ((l.gold - 50 * l.bills) % 10, 0);
    EXPECT_LE(l.gold - 50 * l.bills, payout * (l.pieces / 30));
    sold += l.bricks;
    bills += l.bills;
    earned += l.gold;
  }
  EXPECT_GT(sold, 0);
  EXPECT_GT(bills, 0);
  // Tutorial 5 of 6, Downtown and Harbor 8 of 10 each: the finishing share.
  EXPECT_GE(first.destroyedLines, 5 + 8 + 8);
  EXPECT_NE(first.out.find("autopilot: summary: 3 levels"), std::string::npos);
  // What the upgrades bought on the panel cost.
  int spent = 0;
  const std::regex purchase(R"(autopilot: buys \w+ for (\d+))");
  for (auto it = std::sregex_iterator(first.out.begin(), first.out.end(), purchase);
       it != std::sregex_iterator(); ++it) {
    spent += std::stoi((*it)[1]);
  }
  const int gold = StoredGold(first.out);
  EXPECT_EQ(gold, 100 + earned - spent)
      << "a new player's 100, what the levels earned, less the upgrades bought";

  // The next start: level 4 with the same gold, before anything is played.
  const ProgramRun second = RunCyclone({"--headless", "--frames", "5", "--data-dir", dir.string()});
  ASSERT_EQ(second.code, 0) << second.out;
  EXPECT_NE(second.out.find("GameStatus_Init     state ready, level 4 (counter 3)"),
            std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("ShowCurrency        " + std::to_string(gold) + " gold"),
            std::string::npos)
      << second.out;
}

TEST(AutopilotPlayTest, TwoRunsFromFreshFoldersPlayTheSameGame) {
  std::vector<std::string> lines[2];
  for (int run = 0; run < 2; ++run) {
    const TestSupport::FreshFolder dir("autopilot-same", false);
    const ProgramRun o =
        RunCyclone({"--headless", "--autoplay", "--levels", "2", "--data-dir", dir.string()});
    ASSERT_EQ(o.code, 0) << o.out;
    std::istringstream text(o.out);
    for (std::string line; std::getline(text, line);) {
      if (line.find("autopilot: ") != std::string::npos) lines[run].push_back(line);
    }
  }
  EXPECT_EQ(lines[0], lines[1]) << "a headless run is reproducible";
  EXPECT_GE(lines[0].size(), 5u);
}

// One fixed value, not only two runs agreeing: the level lines of a two-level
// headless autoplay from a fresh folder, as committed. A change to the
// simulation, the autopilot or the content that moves any number shows here;
// when the change is meant, regenerate the file with the command printed.
TEST(AutopilotPlayTest, ATwoLevelRunGivesTheCommittedLevelLines) {
  const std::filesystem::path expectedFile =
      std::filesystem::path(CYCLONE_CONTENT_DIR).parent_path().parent_path() /
      "tests/app/expected" / "two-level-autoplay.txt";
  const TestSupport::FreshFolder dir("autopilot-pinned", false);
  const ProgramRun run =
      RunCyclone({"--headless", "--autoplay", "--levels", "2", "--data-dir", dir.string()});
  ASSERT_EQ(run.code, 0) << run.out;
  std::string got;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) {
    const size_t at = line.find("autopilot: level ");
    if (at != std::string::npos) got += line.substr(at) + '\n';
  }
  std::ifstream in(expectedFile);
  const std::string expected((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, expected)
      << "the level lines differ from " << expectedFile.string()
      << "; if the change is meant, regenerate it with\n"
         "  build/dev/app/cyclone --headless --autoplay --levels 2 --data-dir \"$(mktemp -d)\" "
         "| grep -o 'autopilot: level .*' > tests/app/expected/two-level-autoplay.txt";
}
