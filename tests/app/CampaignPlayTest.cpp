// The shipped campaign is completable: the autopilot plays it from a fresh
// data folder in the order a player meets it (the tutorial, the ordered
// levels, then the random levels the level choice brings) and finishes every
// level within kLevelBound game seconds, buying its upgrades on the panel
// with the gold of the levels before. Twelve levels meet all five random
// ones. The whole run is about 16 s of wall time on two cores (debug build).
//
// Also here: which upgrade the autopilot taps, from a prepared save (the
// Power the city asks for before the cheapest, saving for Power the city
// cannot be finished without, and buying it during play once the gold
// covers it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CycloneProgram.hpp"
#include "base/levels/Level.hpp"
#include "content/GameContent.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::FreshFolder;
using TestSupport::LevelLine;
using TestSupport::LevelLines;

namespace {

// Game seconds any shipped level may take the autopilot. Its slowest level,
// IronDocks, takes 65.
constexpr float kLevelBound = 150.0f;
// The tutorial, six ordered levels and the first five random ones.
constexpr int kCampaignLevels = 12;

std::vector<std::string> Names(const Content::LevelLibrary::LevelList& list) {
  std::vector<std::string> names;
  for (const auto& level : list) names.push_back(level->name());
  return names;
}

// The run's exit code, then everything it printed.
std::string PlayCyclone(const std::vector<std::string>& arguments) {
  const TestSupport::ProgramRun r = TestSupport::RunCyclone(arguments);
  return "exit " + std::to_string(r.code) + "\n" + r.out + r.err;
}

// The purchases in the order they were tapped, with the game second.
struct Purchase {
  std::string what;
  float at;
};

std::vector<Purchase> Purchases(const std::string& out) {
  const std::regex buys(R"(\[\s*([0-9.]+)s\] autopilot: buys (\w+) for)");
  std::vector<Purchase> list;
  for (std::sregex_iterator it(out.begin(), out.end(), buys), end; it != end; ++it) {
    list.push_back({(*it)[2], std::stof((*it)[1])});
  }
  return list;
}

}  // namespace

TEST(CampaignPlayTest, TheAutopilotFinishesEveryShippedLevelWithinTheBound) {
  const Content::GameContent content = Content::GameContent::Load();
  const std::vector<std::string> tutorial = Names(content.levels.tutorialLevels);
  const std::vector<std::string> ordered = Names(content.levels.orderedLevels);
  const std::vector<std::string> random = Names(content.levels.randomLevels);
  ASSERT_EQ(tutorial.size() + ordered.size() + random.size(), 12u) << "the shipped lists";
  const auto dir = FreshFolder("campaign-all");

  const std::string out =
      PlayCyclone({"--headless", "--autoplay", "--levels", std::to_string(kCampaignLevels),
                   "--data-dir", dir.string()});
  ASSERT_EQ(out.rfind("exit 0\n", 0), 0u) << out;
  EXPECT_NE(out.find("12 of 12 levels completed"), std::string::npos) << out;
  const std::vector<LevelLine> levels = LevelLines(out);
  ASSERT_EQ(levels.size(), static_cast<size_t>(kCampaignLevels)) << out;

  // The order a player meets: the lesson, the ordered levels, then random
  // ones until every random level has come once.
  std::vector<std::string> played;
  for (const LevelLine& l : levels) played.push_back(l.name);
  std::vector<std::string> first(tutorial);
  first.insert(first.end(), ordered.begin(), ordered.end());
  ASSERT_EQ(std::vector<std::string>(played.begin(), played.begin() + 7), first) << out;
  const std::set<std::string> randomMet(played.begin() + 7, played.end());
  EXPECT_EQ(randomMet, std::set<std::string>(random.begin(), random.end())) << out;

  int upgrades = 0;
  for (const LevelLine& l : levels) {
    SCOPED_TRACE(l.name);
    EXPECT_LE(l.seconds, kLevelBound);
    EXPECT_GT(l.pieces, 0);
    EXPECT_GT(l.gold, 0);
    upgrades += l.upgrades;
  }
  // SkylineSummit and Megalopolis cannot be finished below Power level 6.
  std::smatch power;
  ASSERT_TRUE(std::regex_search(out, power, std::regex(R"("powerUpgradeLevel":(\d+))"))) << out;
  EXPECT_GE(std::stoi(power[1]), 6) << out;
  EXPECT_GE(upgrades, 6);
  EXPECT_NE(out.find("autopilot: summary: 12 levels"), std::string::npos) << out;
}

// From a save at a given level with given gold (no upgrades bought yet), the
// first level's purchases.
struct UpgradeCase {
  const char* why;
  int levelCounter;  // 0 the tutorial, 1 Downtown, 3 MarketSquare (needs Power level 1)
  int gold;
  const char* firstBought;  // "" nothing before play
  int powerLevel = 0;       // stored before the run (the tutorial resets it)
};

void PrintTo(const UpgradeCase& c, std::ostream* os) {
  *os << c.why << " (level counter " << c.levelCounter << ", " << c.gold << " gold)";
}

class UpgradeChoiceTest : public testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeChoiceTest, TheAutopilotTapsTheUpgradeThatHelpsMost) {
  const UpgradeCase& c = GetParam();
  const auto dir = FreshFolder(std::string("campaign-choice-") + std::to_string(c.levelCounter) +
                               "-" + std::to_string(c.gold));
  {
    auto store = Platform::PreferenceStore::OpenFile(dir / App::CycloneProgram::StoreFileName);
    store->Set("__ENTITY(GameData)#default",
               R"({"Level":)" + std::to_string(c.levelCounter) + R"(,"LastLevels":[]})");
    store->Set("__ENTITY(CurrencyData)#default", R"({"Gold":)" + std::to_string(c.gold) + "}");
    store->Set("__ENTITY(PlayerData)#default",
               R"({"powerUpgradeLevel":)" + std::to_string(c.powerLevel) +
                   R"(,"widthUpgradeLevel":0,"incomeUpgradeLevel":0})");
    store->Close();
  }
  const std::string out =
      PlayCyclone({"--headless", "--autoplay", "--levels", "1", "--data-dir", dir.string()});
  ASSERT_EQ(out.rfind("exit 0\n", 0), 0u) << out;
  const std::vector<Purchase> bought = Purchases(out);
  // Purchases before play are tapped within the first two game seconds.
  const bool atStart = !bought.empty() && bought.front().at < 2.0f;
  if (*c.firstBought) {
    ASSERT_TRUE(atStart) << out;
    EXPECT_EQ(bought.front().what, c.firstBought) << out;
  } else {
    EXPECT_FALSE(atStart) << out;
  }
  if (c.levelCounter == 3) {
    // Completing MarketSquare takes Power, bought whenever it was.
    ASSERT_FALSE(bought.empty()) << out;
    EXPECT_NE(std::find_if(bought.begin(), bought.end(),
                           [](const Purchase& p) { return p.what == "POWER"; }),
              bought.end())
        << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, UpgradeChoiceTest,
                         testing::Values(
                             // The lesson's Small houses need the first Power level: Power.
                             UpgradeCase{"lesson", 0, 1000, "POWER"},
                             // Nothing in Downtown is too strong at Power level 1: Width, the
                             // cheapest.
                             UpgradeCase{"strongEnough", 1, 1000, "WIDTH", 1},
                             // MarketSquare cannot be finished at Power 10: Power, though dearer.
                             UpgradeCase{"needsPower", 3, 1000, "POWER"},
                             // Not enough for Power: the gold is saved for it rather than spent on
                             // Width, and Power is bought during play once selling covers it.
                             UpgradeCase{"savesForPower", 3, 120, ""}),
                         [](const testing::TestParamInfo<UpgradeCase>& info) {
                           return std::string(info.param.why);
                         });
