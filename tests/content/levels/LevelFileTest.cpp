// Level files: the shipped ones load cleanly and make sense; broken ones are
// reported precisely and still give a usable level where they can.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelLibrary.hpp"
#include "content/levels/LevelListFile.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"

using Content::ContentReader;
using Content::ContentReport;
using Content::LevelFile;

namespace {

// A small valid level; tests break one thing at a time.
const char* kLevel = R"({
  "template": "_Level 9",
  "useFog": true,
  "fogSettings": {"fogMode": 1, "fogColor": [0.5, 0.5, 0.5], "fogStartDistance": 10, "fogEndDistance": 90},
  "levelActor": {"IsTutorialLevel": false, "IsDarkLevel": true, "BuildingCount": 2},
  "city": {
    "ground": {"size": [30, 60]},
    "tornadoStart": [0, 0, -20],
    "sellArea": {"position": [8, 0, -20], "size": [6, 6]},
    "converter": {"position": [12, 0, -20]},
    "buildings": [
      {"position": [-5, 0, 0], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]},
      {"position": [5, 0, 10], "size": [5, 9, 5], "power": 20, "pieces": [2, 4, 2]}
    ]
  }
})";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

class LevelFileTest : public ::testing::Test {
 protected:
  std::optional<LevelFile> Parse(const std::string& text) {
    ContentReader reader("levels/Test.json", report);
    return LevelFile::Parse("Test", text, reader);
  }
  Platform::CapturingLogSink log;
  ContentReport report;
};

}  // namespace

TEST_F(LevelFileTest, ReadsEveryFieldOfAValidFile) {
  auto level = Parse(kLevel);
  ASSERT_TRUE(level);
  EXPECT_TRUE(report.problems().empty()) << report.problems()[0].Text();
  EXPECT_EQ(level->name, "Test");
  EXPECT_EQ(level->templateName, "_Level 9");
  EXPECT_TRUE(level->useFog);
  EXPECT_EQ(level->fogSettings.fogMode, Platform::FogMode::Linear);
  EXPECT_EQ(level->fogSettings.fogEndDistance, 90);
  EXPECT_TRUE(level->IsDarkLevel);
  EXPECT_EQ(level->BuildingCount, 2);
  ASSERT_EQ(level->city.buildings.size(), 2u);
  EXPECT_EQ(level->city.buildings[1].power, 20);
  EXPECT_EQ(level->city.buildings[1].PieceCount(), 16);
  EXPECT_EQ(level->city.groundSize, Platform::Vector2(30, 60));
  EXPECT_EQ(level->city.sellArea.position, Platform::Vector3(8, 0, -20));
}

TEST_F(LevelFileTest, BrokenMembersAreReportedWithTheirPathAndTheLevelStillLoads) {
  struct Case {
    const char* what;
    const char* with;
    const char* message;
  };
  const Case cases[] = {
      {R"("fogMode": 1)", R"("fogMode": "linear")",
       "levels/Test.json: /fogSettings/fogMode: expected a whole number (32-bit), found string "
       "\"linear\"; using 1"},
      {R"("fogMode": 1)", R"("fogMode": 7)",
       "levels/Test.json: /fogSettings/fogMode: expected 1 (Linear), 2 (Exponential) or 3 "
       "(ExponentialSquared), found number 7; using 1"},
      {R"("useFog": true)", R"("useFog": "yes")",
       "levels/Test.json: /useFog: expected true or false, found string \"yes\"; using false"},
      {R"("power": 20)", R"("power": -5)",
       "levels/Test.json: /city/buildings/1/power: expected a power of at least 0, found number "
       "-5; using 0"},
      {R"("BuildingCount": 2)", R"("BuildingCount": 3)",
       "levels/Test.json: /levelActor/BuildingCount: says 3 but the city has 2 buildings; using 2"},
      {R"("size": [30, 60])", R"("size": [30, -60])",
       "levels/Test.json: /city/ground/size/1: expected a number above 0, found number -60; using "
       "80"},
  };
  for (const Case& c : cases) {
    report = {};
    auto level = Parse(Replace(kLevel, c.what, c.with));
    ASSERT_TRUE(level) << c.with;
    EXPECT_TRUE(report.Mentions(c.message))
        << "for " << c.with << ", got: "
        << (report.problems().empty() ? std::string("nothing") : report.problems()[0].Text());
    EXPECT_EQ(level->city.buildings.size(), 2u) << c.with;
  }
}

TEST_F(LevelFileTest, AnUnusableBuildingIsLeftOutAndTheCountFollowsTheCity) {
  auto level = Parse(Replace(kLevel, R"("position": [5, 0, 10])", R"("position": [5, 0])"));
  ASSERT_TRUE(level);
  ASSERT_EQ(level->city.buildings.size(), 1u);
  EXPECT_EQ(level->city.buildings[0].power, 10);
  EXPECT_EQ(level->BuildingCount, 1);
  EXPECT_TRUE(report.Mentions("/levelActor/BuildingCount: says 2 but the city has 1 buildings"));
}

// One mistake, one message that says what was done; whole numbers written
// as floats are whole numbers everywhere; a bad element is named.
TEST_F(LevelFileTest, EachMistakeGetsOneClearMessage) {
  struct Case {
    const char* what;
    const char* with;
    size_t buildings;
    const char* message;  // the only error, or "" for none
    // The message is a warning: one bad field of a building that still
    // plays takes the default.
    bool warning = false;
  };
  const Case cases[] = {
      {R"("power": 20)", R"("power": 1e10)", 2,
       "levels/Test.json: /city/buildings/1/power: expected a whole number (the tornado power "
       "that breaks it), found number 10000000000.0; using 0",
       true},
      {R"("power": 20)", R"("power": "30")", 2,
       "levels/Test.json: /city/buildings/1/power: expected a whole number, found the text "
       "\"30\"; using 30 (write it without quotes)",
       true},
      {R"("power": 20)", R"("power": 20.0)", 2, ""},
      {R"("pieces": [2, 4, 2])", R"("pieces": [2.0, 4, 2e0])", 2, ""},
      {R"("pieces": [2, 4, 2])", R"("pieces": [2, 4.5, 2])", 2,
       "levels/Test.json: /city/buildings/1/pieces/1: expected a whole number from 1 to 12, "
       "found an array whose element 1 is number 4.5; using 3",
       true},
      {R"("pieces": [2, 4, 2])", R"("pieces": [2, 13, 2])", 2,
       "levels/Test.json: /city/buildings/1/pieces/1: expected a whole number from 1 to 12, "
       "found an array whose element 1 is number 13; using 12",
       true},
      {R"("pieces": [2, 4, 2])", R"("pieces": [2, 4])", 2,
       "levels/Test.json: /city/buildings/1/pieces: expected three whole numbers [x, y, z] from 1 "
       "to 12, found an array of 2; using [2, 3, 2]",
       true},
      {R"("size": [5, 9, 5])", R"("size": [5, "9", 5])", 1,
       "levels/Test.json: /city/buildings/1/size: expected three numbers [x, y, z], found an "
       "array whose element 1 is string \"9\"; building left out"},
      {R"("size": [30, 60])", R"("size": [30, "60"])", 2,
       "levels/Test.json: /city/ground/size: expected two numbers [x, z], found an array whose "
       "element 1 is string \"60\"; using [40, 80]"},
      {R"("position": [5, 0, 10])", R"("position": [5, 0])", 1,
       "levels/Test.json: /city/buildings/1/position: expected three numbers [x, y, z], found an "
       "array of 2; building left out"},
      {R"("power": 20)", R"("power")", 1,
       "levels/Test.json: /city/buildings/1/power: expected a whole number, found nothing; "
       "building left out"},
  };
  for (const Case& c : cases) {
    report = {};
    // A missing member: the key is removed with its value.
    std::string text = std::string(c.with) == "\"power\"" ? Replace(kLevel, R"("power": 20, )", "")
                                                          : Replace(kLevel, c.what, c.with);
    auto level = Parse(text);
    ASSERT_TRUE(level) << c.with;
    EXPECT_EQ(level->city.buildings.size(), c.buildings) << c.with;
    const bool none = std::string(c.message).empty();
    if (c.warning) {
      EXPECT_EQ(report.WarningCount(), 1) << c.with;
    }
    EXPECT_EQ(report.ErrorCount(), none || c.warning ? 0 : 1)
        << c.with << ": " << (report.problems().empty() ? "" : report.problems()[0].Text());
    if (!none) {
      EXPECT_TRUE(report.Mentions(c.message)) << c.with << ": " << report.problems()[0].Text();
    }
  }
  auto level = Parse(Replace(kLevel, R"("pieces": [2, 4, 2])", R"("pieces": [2.0, 4, 2e0])"));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->city.buildings[1].PieceCount(), 16);
}

// Sizes and places the physics world cannot simulate: each refused with its
// path, the rest of the level kept.
TEST_F(LevelFileTest, SizesAndCoordinatesBeyondTheWorldAreRefused) {
  struct Case {
    const char* what;
    const char* with;
    size_t buildings;
    const char* message;
  };
  const Case cases[] = {
      {R"("size": [5, 9, 5])", R"("size": [5, 1e-30, 5])", 2,
       "/city/buildings/1/size/1: expected a size from 0.1 to 1000 m, found number 1e-30; using "
       "1"},
      {R"("size": [5, 9, 5])", R"("size": [3e38, 9, 5])", 2,
       "/city/buildings/1/size/0: expected a size from 0.1 to 1000 m, found number 3e+38; using 1"},
      {R"("ground": {"size": [30, 60]})", R"("ground": {"size": [30, 1e38]})", 2,
       "/city/ground/size/1: expected a size from 0.1 to 20000 m, found number 1e+38; using 80"},
      {R"("ground": {"size": [30, 60]})",
       R"("ground": {"size": [30, 60]}, "walls": {"height": 3e38, "thickness": 1e-30})", 2,
       "/city/walls/height: expected a size from 0.1 to 1000 m, found number 3e+38; using 3"},
      {R"("position": [5, 0, 10])", R"("position": [1e38, 0, 10])", 1,
       "/city/buildings/1/position: expected coordinates within 10000 m of the origin, found "
       "[1e+38, 0, 10]; building left out"},
      {R"("tornadoStart": [0, 0, -20])", R"("tornadoStart": [0, -1e38, -20])", 2,
       "/city/tornadoStart: expected coordinates within 10000 m of the origin, found [0, -1e+38, "
       "-20]; using [0, 0, 0]"},
      {R"("sellArea": {"position": [8, 0, -20])", R"("sellArea": {"position": [8, 0, 2e4])", 2,
       "/city/sellArea/position: expected coordinates within 10000 m of the origin"},
  };
  for (const Case& c : cases) {
    report = {};
    auto level = Parse(Replace(kLevel, c.what, c.with));
    ASSERT_TRUE(level) << c.with;
    EXPECT_EQ(level->city.buildings.size(), c.buildings) << c.with;
    EXPECT_TRUE(report.Mentions(c.message))
        << c.with << ": " << (report.problems().empty() ? "" : report.problems()[0].Text());
  }
  // At the edges of the world, everything is kept.
  report = {};
  auto edge = Parse(Replace(Replace(kLevel, R"("size": [5, 9, 5])", R"("size": [0.1, 1000, 5])"),
                            R"("position": [5, 0, 10])", R"("position": [5, 0, 10000])"));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->city.buildings.size(), 2u);
  EXPECT_FALSE(report.Mentions("expected a size")) << report.problems()[0].Text();
  EXPECT_FALSE(report.Mentions("expected coordinates"));
}

// {"power": 20, "power": 30}: JSON keeps the last, but one of the two was
// probably meant to be another member.
TEST_F(LevelFileTest, AMemberGivenTwiceIsAWarning) {
  auto level = Parse(Replace(kLevel, R"("power": 20)", R"("power": 20, "power": 30)"));
  ASSERT_TRUE(level);
  EXPECT_EQ(level->city.buildings[1].power, 30);
  EXPECT_EQ(report.WarningCount(), 1);
  EXPECT_TRUE(report.Mentions(
      "levels/Test.json: /city/buildings/1/power: member given twice; the last one is used"))
      << (report.problems().empty() ? "" : report.problems()[0].Text());

  // The member inside the first of two "walls" is gone with it: still one
  // warning each, and the level reads.
  report = {};
  auto twice = Parse(Replace(kLevel, R"("ground": {"size": [30, 60]},)",
                             R"("ground": {"size": [30, 60]}, "walls": {"height": 2, "height": 4},
                                "walls": 7,)"));
  ASSERT_TRUE(twice);
  EXPECT_TRUE(report.Mentions("/city/walls/height: member given twice"));
  EXPECT_TRUE(report.Mentions("/city/walls: member given twice"));
  EXPECT_TRUE(report.Mentions("/city/walls: expected an object, found number 7; left out"));
  EXPECT_FALSE(report.Mentions("could not be read"));
}

// Without its template name, level actor or city a level cannot be built:
// it is left out (the lists then skip it) and every missing or unusable
// one of the three is named.
TEST_F(LevelFileTest, ALevelWithoutTemplateActorOrCityIsLeftOut) {
  struct Case {
    const char* what;
    const char* with;
    const char* message;
  };
  const Case cases[] = {
      {R"("template": "_Level 9",)", "",
       "levels/Test.json: /template: expected a string, found nothing; level left out"},
      {R"("template": "_Level 9")", R"("template": 9)",
       "levels/Test.json: /template: expected a string, found number 9; level left out"},
      {R"("levelActor": {"IsTutorialLevel": false, "IsDarkLevel": true, "BuildingCount": 2},)", "",
       "levels/Test.json: /levelActor: expected an object, found nothing; level left out"},
      {R"("levelActor": {"IsTutorialLevel": false, "IsDarkLevel": true, "BuildingCount": 2})",
       R"("levelActor": [])",
       "levels/Test.json: /levelActor: expected an object, found an array of 0; level left out"},
      {R"("city": {)", R"("town": {)",
       "levels/Test.json: /city: expected an object, found nothing; level left out"},
  };
  for (const Case& c : cases) {
    report = {};
    EXPECT_FALSE(Parse(Replace(kLevel, c.what, c.with))) << c.message;
    EXPECT_TRUE(report.Mentions(c.message))
        << c.message << ", got: "
        << (report.problems().empty() ? std::string("nothing") : report.problems()[0].Text());
    EXPECT_TRUE(report.Mentions(
        "levels/Test.json: level left out: it needs a template name, a levelActor object and a "
        "city object"));
  }
  // All three missing: one line each, and the one that sums up.
  report = {};
  EXPECT_FALSE(Parse(R"({"useFog": false})"));
  EXPECT_EQ(report.ErrorCount(), 4) << report.problems()[0].Text();
}

TEST_F(LevelFileTest, TextThatIsNotJsonGivesNoLevel) {
  EXPECT_FALSE(Parse("{ not json"));
  EXPECT_TRUE(
      report.Mentions("levels/Test.json: expected a JSON object, found text that is not JSON"));
}

TEST(ShippedContentTest, EveryShippedFileLoadsWithoutProblems) {
  Platform::CapturingLogSink log;
  ContentReport report;
  const Content::LevelListFile lists = Content::LevelListFile::Load(report);
  std::set<std::string> names;
  for (const auto& list : {lists.tutorialLevels, lists.orderedLevels, lists.randomLevels}) {
    for (const auto& entry : list) names.insert(entry.name);
  }
  EXPECT_FALSE(lists.tutorialLevels.empty());
  EXPECT_FALSE(lists.orderedLevels.empty());
  EXPECT_GE(lists.randomLevels.size(), 3u) << "two or fewer random levels remember nothing";

  // Every level file in the folder is listed, and every listed one exists.
  std::set<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(CYCLONE_CONTENT_DIR) / "levels")) {
    const std::string stem = entry.path().stem().string();
    if (stem != "levelLists") files.insert(stem);
  }
  EXPECT_EQ(files, names);

  std::set<std::string> templates;
  for (const std::string& name : names) {
    bool exists = false;
    auto level = LevelFile::Load(name, report, exists);
    ASSERT_TRUE(exists) << name;
    ASSERT_TRUE(level) << name;
    EXPECT_GT(level->BuildingCount, 0) << name;
    EXPECT_TRUE(templates.insert(level->templateName).second)
        << name << " shares its template name " << level->templateName;
  }
  Content::GameSettingsFile::Load(report);
  // The levels as the game builds them: also checks that the lists leave
  // something to play after the tutorial.
  Content::LevelLibrary::Load(report);
  report.Finish();
  for (const auto& p : report.problems()) ADD_FAILURE() << p.Text();
}

TEST(ShippedContentTest, TheCitiesFitTheTuning) {
  // The first lesson must need exactly one Power upgrade, every building must
  // be breakable at the highest Power level, and each level must be
  // finishable once the player has bought enough Power.
  Platform::CapturingLogSink log;
  ContentReport report;
  const auto settings = Content::GameSettingsFile::Load(report);
  const auto lists = Content::LevelListFile::Load(report);
  ASSERT_FALSE(lists.tutorialLevels.empty() && lists.orderedLevels.empty() &&
               lists.randomLevels.empty())
      << "empty level lists would fit any tuning";
  const std::int32_t maxPower =
      settings->PowerBase + settings->PowerMaxLevel * settings->PowerIncreaseByLevel;
  for (const auto& [name, path] : lists.tutorialLevels) {
    bool exists = false;
    auto level = LevelFile::Load(name, report, exists);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->templateName, "_Level 1") << "the first lesson resets the upgrades";
    // The lesson teaches the loop: the first Power level breaks all of it,
    // and it cannot be finished without that level.
    std::int32_t breakable = 0;
    for (const auto& b : level->city.buildings) {
      EXPECT_LE(b.power, settings->PowerBase + settings->PowerIncreaseByLevel) << name;
      breakable += b.power <= settings->PowerBase;
    }
    EXPECT_GT(breakable, 0) << name;
    EXPECT_LT(static_cast<float>(breakable) / static_cast<float>(level->city.buildings.size()),
              settings->GameFinishPercentage)
        << name << " is finished without a Power upgrade";
  }
  for (const auto& list : {lists.orderedLevels, lists.randomLevels}) {
    for (const auto& [name, path] : list) {
      bool exists = false;
      auto level = LevelFile::Load(name, report, exists);
      ASSERT_TRUE(level);
      int breakableAtStart = 0;
      for (const auto& b : level->city.buildings) {
        EXPECT_LE(b.power, maxPower) << name;
        if (b.power <= settings->PowerBase) ++breakableAtStart;
      }
      // Something to earn gold with before the first upgrade.
      EXPECT_GE(breakableAtStart, level->BuildingCount / 2) << name;
    }
  }
  // The first price of each upgrade is within one or two levels' earnings
  // (a level pays a few hundred gold when its pieces are sold).
  EXPECT_LE(settings->PowerUpgradeBaseCost, 300);
  EXPECT_LE(settings->WidthUpgradeBaseCost, 300);
  EXPECT_LE(settings->IncomeUpgradeBaseCost, 300);
}
