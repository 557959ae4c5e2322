// The shipped campaign: the files are what the generator writes today, and
// the campaign grows as designed (bigger cities, stronger buildings, Power
// upgrades that are needed and can be paid for with earlier gold).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/levels/CityCheck.hpp"
#include "content/levels/LevelFileWriter.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tools/levelgen/CampaignEconomy.hpp"
#include "tools/levelgen/CampaignPlan.hpp"
#include "tools/levelgen/CityGenerator.hpp"

using LevelGen::CampaignEconomy;
using LevelGen::CampaignPlan;
using LevelGen::CityGenerator;
using LevelGen::LevelFacts;

namespace {

const std::filesystem::path kLevels = std::filesystem::path(CYCLONE_CONTENT_DIR) / "levels";

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The shipped tuning: the campaign is balanced against it.
GameSettings Shipped() {
  Platform::CapturingLogSink log;
  Content::ContentReport report;
  return *Content::GameSettingsFile::Load(report);
}

struct Campaign {
  std::vector<Content::LevelFile> levels;  // in the plan's order
  std::vector<CampaignPlan::List> lists;
};

Campaign Generate(const GameSettings& settings) {
  Campaign campaign;
  for (const auto& entry : CampaignPlan::Levels()) {
    auto result = CityGenerator::Generate(entry.recipe, settings);
    EXPECT_TRUE(result.level) << entry.recipe.name << ": " << result.error;
    if (!result.level) continue;
    campaign.levels.push_back(std::move(*result.level));
    campaign.lists.push_back(entry.list);
  }
  return campaign;
}

}  // namespace

// What a failure of the comparison below prints: after a change to the
// generator or a recipe, the shipped files are regenerated, not hand-edited.
constexpr const char* kRegenerate =
    "; regenerate the shipped levels with: "
    "build/dev/tools/levelgen/cyclone-levelgen --campaign content/data/levels";

TEST(CampaignTest, TheShippedLevelsAreWhatTheGeneratorWritesToday) {
  Platform::CapturingLogSink log;
  const GameSettings settings = Shipped();
  std::set<std::string> planned;
  for (const auto& entry : CampaignPlan::Levels()) {
    planned.insert(entry.recipe.name + ".json");
    const auto result = CityGenerator::Generate(entry.recipe, settings);
    ASSERT_TRUE(result.level) << entry.recipe.name << ": " << result.error;
    std::string problem;
    const std::string text = Content::LevelFileWriter::WriteChecked(*result.level, problem);
    ASSERT_NE(text, "") << entry.recipe.name << ": " << problem;
    EXPECT_TRUE(FileText(kLevels / (entry.recipe.name + ".json")) == text)
        << entry.recipe.name << ".json differs from what the generator writes" << kRegenerate;
  }
  EXPECT_EQ(FileText(kLevels / "levelLists.json"), CampaignPlan::ListsText())
      << "levelLists.json differs from the campaign plan" << kRegenerate;
  // No level file that the plan does not make.
  for (const auto& file : std::filesystem::directory_iterator(kLevels)) {
    const std::string name = file.path().filename().string();
    if (name != "levelLists.json") {
      EXPECT_TRUE(planned.count(name)) << name << " is not planned";
    }
  }
}

TEST(CampaignTest, TheCampaignGrowsInSizeAndPower) {
  Platform::CapturingLogSink log;
  const GameSettings settings = Shipped();
  const Campaign campaign = Generate(settings);
  ASSERT_EQ(campaign.levels.size(), CampaignPlan::Levels().size());

  std::vector<LevelFacts> ordered;
  size_t tutorials = 0, randoms = 0;
  std::int32_t largest = 0;
  std::set<std::string> templates;
  for (size_t i = 0; i < campaign.levels.size(); ++i) {
    const auto& level = campaign.levels[i];
    const LevelFacts facts = LevelFacts::Of(level, settings);
    largest = std::max(largest, facts.pieces);
    EXPECT_TRUE(templates.insert(level.templateName).second) << level.name;
    // Upgrades are bought on the panel: no city has a pad that does nothing.
    EXPECT_FALSE(level.city.upgradeArea.has_value()) << level.name;
    for (const auto& p : Content::CityCheck::Problems(level.city, settings)) {
      ADD_FAILURE() << level.name << ": " << p.Text();
    }
    std::int32_t breakable = 0;
    for (const auto& b : level.city.buildings) breakable += b.power <= settings.PowerBase;
    EXPECT_GE(2 * breakable, facts.buildings) << level.name << ": half must break at the start";
    switch (campaign.lists[i]) {
      case CampaignPlan::List::Tutorial:
        ++tutorials;
        EXPECT_EQ(level.templateName, "_Level 1");
        EXPECT_TRUE(level.IsTutorialLevel);
        // The lesson teaches the loop: it cannot be finished without the
        // first Power level, which a new player's gold does not pay for.
        EXPECT_EQ(facts.powerLevelToFinish, 1) << "the lesson needs one Power upgrade";
        EXPECT_LT(CampaignEconomy::StartingGold, settings.PowerUpgradeBaseCost)
            << "the lesson's Power upgrade needs a sale first";
        EXPECT_LE(facts.pieces, 200) << "the lesson is short";
        break;
      case CampaignPlan::List::Ordered:
        ordered.push_back(facts);
        break;
      case CampaignPlan::List::Random:
        ++randoms;
        break;
    }
  }
  EXPECT_EQ(tutorials, 1u);
  EXPECT_GE(ordered.size(), 5u);
  EXPECT_GE(randoms, 5u);
  EXPECT_GE(largest, 5000);
  for (size_t i = 1; i < ordered.size(); ++i) {
    EXPECT_GT(ordered[i].pieces, ordered[i - 1].pieces) << "ordered level " << i;
    EXPECT_GT(ordered[i].buildings, ordered[i - 1].buildings) << "ordered level " << i;
    EXPECT_GT(ordered[i].maxPower, ordered[i - 1].maxPower) << "ordered level " << i;
    // Once a level needs Power upgrades, each next one needs more.
    EXPECT_GE(ordered[i].powerLevelToFinish, ordered[i - 1].powerLevelToFinish)
        << "ordered level " << i;
    if (ordered[i - 1].powerLevelToFinish > 0) {
      EXPECT_GT(ordered[i].powerLevelToFinish, ordered[i - 1].powerLevelToFinish)
          << "ordered level " << i;
    }
  }
  // The first city after the lesson is played before any upgrade; the last
  // needs most of the Power there is.
  EXPECT_EQ(ordered.front().powerLevelToFinish, 0);
  EXPECT_GE(ordered.back().powerLevelToFinish, settings.PowerMaxLevel / 2);
  size_t needUpgrades = 0;
  for (const LevelFacts& f : ordered) needUpgrades += f.powerLevelToFinish > 0;
  EXPECT_GE(2 * needUpgrades, ordered.size()) << "the later half needs Power upgrades";
}

TEST(CampaignTest, EveryLevelsPowerIsPaidForWithTheGoldOfTheLevelsBefore) {
  Platform::CapturingLogSink log;
  const GameSettings settings = Shipped();
  const Campaign campaign = Generate(settings);
  std::vector<const Content::LevelFile*> order;
  for (const auto& level : campaign.levels) order.push_back(&level);
  const auto steps = CampaignEconomy::Walk(order, settings);
  ASSERT_EQ(steps.size(), campaign.levels.size());
  bool bought = false;
  for (const auto& step : steps) {
    EXPECT_TRUE(step.affordable) << step.name << " needs Power level "
                                 << step.facts.powerLevelToFinish << "; with " << step.goldBefore
                                 << " gold the player reaches "
                                 << step.powerLevelBefore + step.powerLevelsBought
                                 << " (next price " << step.nextPowerPrice << ")";
    bought = bought || step.powerLevelsBought > 0;
  }
  EXPECT_TRUE(bought);
}

TEST(CampaignEconomyTest, PricesGrowWithEveryPlayAndPurchase) {
  // Two levels: a lesson of houses, then a town that needs Power level 1.
  // The first Power level costs two price steps by then (one per press of
  // Play): 300 gold with the shipped numbers.
  const GameSettings settings = Content::GameSettingsFile::Fallback();
  auto level = [](const char* templateName, std::int32_t pieces, std::int32_t power) {
    Content::LevelFile l;
    l.name = templateName;
    l.templateName = templateName;
    Content::CityLayout::Building b;
    b.pieces = {pieces, 1, 1};
    b.power = power;
    l.city.buildings = {b};
    return l;
  };
  struct Case {
    std::int32_t lessonPieces;
    bool affordable;
    std::int32_t goldSpent;
    std::int32_t nextPrice;
  };
  // 100 start gold + 5 per piece: 8 pieces give 140 (too little), 12 give 160.
  const Case cases[] = {{8, false, 0, 300}, {40, true, 300, 550}};
  for (const Case& c : cases) {
    const auto lesson = level("_Level 1", c.lessonPieces, 10);
    const auto town = level("_Level 2", 4, 20);
    const auto steps = CampaignEconomy::Walk({&lesson, &town}, settings);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].goldBefore, 100 + 5 * c.lessonPieces);
    EXPECT_EQ(steps[1].facts.powerLevelToFinish, 1);
    EXPECT_EQ(steps[1].affordable, c.affordable) << c.lessonPieces;
    EXPECT_EQ(steps[1].goldSpent, c.goldSpent) << c.lessonPieces;
    EXPECT_EQ(steps[1].nextPowerPrice, c.nextPrice) << c.lessonPieces;
    // The town's building breaks only with the upgrade.
    EXPECT_EQ(steps[1].goldEarned, c.affordable ? 20 : 0);
  }
}

TEST(CampaignEconomyTest, TheLessonsPowerIsBoughtWithWhatItsHousesSold) {
  // A lesson of 8-piece houses and one building that needs Power level 1
  // (150 gold, more than a new player's 100): its houses sell for enough
  // only when the purchase may come in the middle of the level.
  const GameSettings settings = Content::GameSettingsFile::Fallback();
  Content::LevelFile lesson;
  lesson.name = lesson.templateName = "_Level 1";
  Content::CityLayout::Building house;
  house.pieces = {2, 2, 2};
  house.power = 10;
  Content::CityLayout::Building strong = house;
  strong.power = 20;
  lesson.city.buildings = {house, house, strong};
  struct Case {
    bool tutorial;
    bool affordable;
    std::int32_t goldEarned;
  };
  // 100 + 5 x 16 = 180 gold by the purchase; afterwards all 24 pieces count.
  const Case cases[] = {{true, true, 120}, {false, false, 80}};
  for (const Case& c : cases) {
    lesson.IsTutorialLevel = c.tutorial;
    const auto steps = CampaignEconomy::Walk({&lesson}, settings);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].affordable, c.affordable) << c.tutorial;
    EXPECT_EQ(steps[0].goldEarned, c.goldEarned) << c.tutorial;
    EXPECT_EQ(steps[0].goldSpent, c.affordable ? 150 : 0) << c.tutorial;
  }
}
