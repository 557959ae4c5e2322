// The tuning record: every field is required, and a damaged file still gives
// the game playable numbers, with each problem named.
#include <gtest/gtest.h>

#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tests/base/TempContentFolder.hpp"

using Content::ContentReader;
using Content::ContentReport;
using Content::GameSettingsFile;

namespace {

// Feeds the tuning parser inline JSON, an empty content folder and the shipped file, and compares
// what comes out with the built-in fallback record. Parse and Load both write their problems into
// the fixture's report, which googletest creates afresh for each test along with the log. The
// error counts therefore cover just the calls made in that test.
class GameSettingsFileTest : public ::testing::Test {
 protected:
  // Each call gets a new reader but shares the report, so problems from several calls in one test
  // would add up.
  GameSettings Parse(const std::string& text) {
    ContentReader reader(std::string(GameSettingsFile::FileName), report);
    return GameSettingsFile::Parse(text, reader);
  }
  Platform::CapturingLogSink log;
  ContentReport report;
};

}  // namespace

// The text gives 14 of the 17 fields, so three problems are expected and the 14 given values must
// survive beside the three fallbacks.
TEST_F(GameSettingsFileTest, MissingFieldsAreNamedAndTakeTheFallback) {
  const GameSettings s = Parse(R"({"PowerBase": 25, "WidthBase": 4, "PowerMaxLevel": 5,
      "WidthMaxLevel": 5, "IncomeMaxLevel": 5, "PowerIncreaseByLevel": 5,
      "WidthIncreaseByLevel": 2, "IncomeIncreaseByLevel": 7, "PowerUpgradeCostByLevel": 10,
      "WidthUpgradeCostByLevel": 10, "IncomeUpgradeCostByLevel": 10, "PowerUpgradeBaseCost": 50,
      "WidthUpgradeBaseCost": 50, "GameFinishPercentage": 0.5})");
  EXPECT_EQ(s.PowerBase, 25);
  EXPECT_EQ(s.IncomeIncreaseByLevel, 7);
  // 0.5 has an exact binary form, so plain equality is enough for the float.
  EXPECT_EQ(s.GameFinishPercentage, 0.5f);
  const GameSettings fallback = GameSettingsFile::Fallback();
  EXPECT_EQ(s.IncomeUpgradeBaseCost, fallback.IncomeUpgradeBaseCost);
  EXPECT_EQ(s.PlayerSpeedMultiplier, fallback.PlayerSpeedMultiplier);
  EXPECT_EQ(s.TrailSpeed, fallback.TrailSpeed);
  // An ASSERT, because the next check reads entry 0 and must not run on an empty list.
  ASSERT_EQ(report.ErrorCount(), 3);
  EXPECT_EQ(report.problems()[0].Text(),
            "settings/GameSettings.json: /IncomeUpgradeBaseCost: expected a whole number, found "
            "nothing; using 120");
  EXPECT_TRUE(
      report.Mentions("/PlayerSpeedMultiplier: expected a number, found nothing; using 0.1"));
  EXPECT_TRUE(report.Mentions("/TrailSpeed: expected a number, found nothing; using 1"));
}

TEST_F(GameSettingsFileTest, ValuesThatBreakTheirMeaningAreRefused) {
  // Four kinds of mistake: a number out of range, a negative level, a string for a number, and a
  // key that differs from PowerBase only in the case of one letter. Most required fields are
  // absent as well and add problems of their own, so this test looks for single messages and does
  // not count them.
  const GameSettings s = Parse(R"({"GameFinishPercentage": 80, "PowerMaxLevel": -1,
                                   "PowerUpgradeCostByLevel": "cheap", "Powerbase": 3})");
  const GameSettings fallback = GameSettingsFile::Fallback();
  EXPECT_EQ(s.GameFinishPercentage, fallback.GameFinishPercentage);
  EXPECT_EQ(s.PowerMaxLevel, fallback.PowerMaxLevel);
  EXPECT_EQ(s.PowerUpgradeCostByLevel, fallback.PowerUpgradeCostByLevel);
  // 80 is refused, not rescaled: the 0.8 in use is the fallback's own value.
  EXPECT_TRUE(
      report.Mentions("/GameFinishPercentage: expected a fraction above 0 and at most 1 "
                      "(0.8 for 80%), found number 80; using 0.8"));
  EXPECT_TRUE(
      report.Mentions("/PowerMaxLevel: expected a value of at least 0, found number -1; "
                      "using 10"));
  EXPECT_TRUE(
      report.Mentions("/PowerUpgradeCostByLevel: expected a number, found string "
                      "\"cheap\"; using 100"));
  EXPECT_TRUE(report.Mentions("/Powerbase: unknown member, ignored"));
}

TEST_F(GameSettingsFileTest, AMissingFileGivesTheFallbackAndSaysSo) {
  // This must exist before Load is called, so that the lookup happens in a folder without the
  // settings file.
  TestSupport::TempContentFolder folder;
  const auto s = GameSettingsFile::Load(report);
  // Load hands back a usable record even on failure, and reports one error for the file, not one
  // for each of its fields.
  ASSERT_TRUE(s);
  EXPECT_EQ(s->PowerBase, GameSettingsFile::Fallback().PowerBase);
  ASSERT_EQ(report.ErrorCount(), 1);
  EXPECT_TRUE(report.Mentions("settings/GameSettings.json: file not found in "));
  EXPECT_EQ(log.Count(Platform::LogType::Error, "settings/GameSettings.json"), 1);
}

TEST_F(GameSettingsFileTest, TheShippedFileHoldsTheFallbackNumbers) {
  // A damaged file falls back to the numbers the game was balanced with;
  // they must be the shipped ones, or a typo changes the whole economy.
  const auto shipped = GameSettingsFile::Load(report);
  const GameSettings f = GameSettingsFile::Fallback();
  // This check gives the comparisons below their worth: a shipped field that failed to parse would
  // take the fallback value and then match it trivially.
  EXPECT_EQ(report.ErrorCount(), 0);
  // The fields are compared one by one, so a new tuning field needs its own line here or its two
  // values can drift apart unnoticed.
  EXPECT_EQ(shipped->PowerBase, f.PowerBase);
  EXPECT_EQ(shipped->WidthBase, f.WidthBase);
  EXPECT_EQ(shipped->PowerMaxLevel, f.PowerMaxLevel);
  EXPECT_EQ(shipped->WidthMaxLevel, f.WidthMaxLevel);
  EXPECT_EQ(shipped->IncomeMaxLevel, f.IncomeMaxLevel);
  EXPECT_EQ(shipped->PowerIncreaseByLevel, f.PowerIncreaseByLevel);
  EXPECT_EQ(shipped->WidthIncreaseByLevel, f.WidthIncreaseByLevel);
  EXPECT_EQ(shipped->IncomeIncreaseByLevel, f.IncomeIncreaseByLevel);
  EXPECT_EQ(shipped->PowerUpgradeCostByLevel, f.PowerUpgradeCostByLevel);
  EXPECT_EQ(shipped->WidthUpgradeCostByLevel, f.WidthUpgradeCostByLevel);
  EXPECT_EQ(shipped->IncomeUpgradeCostByLevel, f.IncomeUpgradeCostByLevel);
  EXPECT_EQ(shipped->PowerUpgradeBaseCost, f.PowerUpgradeBaseCost);
  EXPECT_EQ(shipped->WidthUpgradeBaseCost, f.WidthUpgradeBaseCost);
  EXPECT_EQ(shipped->IncomeUpgradeBaseCost, f.IncomeUpgradeBaseCost);
  EXPECT_EQ(shipped->GameFinishPercentage, f.GameFinishPercentage);
  EXPECT_EQ(shipped->PlayerSpeedMultiplier, f.PlayerSpeedMultiplier);
  EXPECT_EQ(shipped->TrailSpeed, f.TrailSpeed);
}
