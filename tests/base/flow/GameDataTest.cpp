// The progress record and what the state machine does with stored text and
// the frame-rate resource at start-up.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Time.hpp"
#include "platform/storage/Preferences.hpp"
#include "tests/base/FlowScene.hpp"
#include "tests/base/TempContentFolder.hpp"

using namespace FlowTest;
using Vantorel::Entities::GameData;

namespace {
// Stored progress or a config resource is put in place, a FlowScene is built on it, and the
// resulting record, log and journal are read back. The scene's constructor already runs the first
// frame, so input has to be there before it or be set in its callback, which runs ahead of that
// frame. The first two tests use GameData without a scene. This key is where the record registered
// as "default" keeps its text.
const char* kKey = "__ENTITY(GameData)#default";
}

TEST(GameDataTest, UpdatesSaveTheExactText) {
  Platform::World world;
  auto data = GameData::Create();
  // Registering under "default" ties the record to kKey, which is why the updates below can be
  // read back from Preferences without a separate save call.
  ASSERT_TRUE(data->Register("default"));
  data->UpdateLevel(1);
  EXPECT_EQ(Platform::Preferences::Get(kKey), R"({"Level":1,"LastLevels":[]})");
  data->UpdateLastLevelName(3, "Harbor");
  EXPECT_EQ(Platform::Preferences::Get(kKey), R"({"Level":1,"LastLevels":["Harbor"]})");
}

TEST(GameDataTest, TheBoundDropsAtMostOneNamePerCall) {
  Platform::World world;
  auto data = GameData::Create();
  // Set directly to get past the bound. With a bound of 2, adding E drops just A, so four names
  // stay four; {A, B} plus C also drops one and stays at two; a bound of 5 leaves room, so D drops
  // nothing.
  data->LastLevels = {"A", "B", "C", "D"};
  data->UpdateLastLevelName(2, "E");  // over the bound already: keeps its length
  EXPECT_EQ(data->LastLevels, (std::vector<std::string>{"B", "C", "D", "E"}));
  data->LastLevels = {"A", "B"};
  data->UpdateLastLevelName(2, "C");
  EXPECT_EQ(data->LastLevels, (std::vector<std::string>{"B", "C"}));
  data->UpdateLastLevelName(5, "D");
  EXPECT_EQ(data->LastLevels, (std::vector<std::string>{"B", "C", "D"}));
}

TEST(GameDataTest, BadStoredTextIsReportedAndTheGameStarts) {
  struct Case {
    const char* stored;
    int level;
    std::vector<std::string> lastLevels;
    const char* message;
  };
  // A bad field falls back alone: the first row keeps Level 2 and empties the list, the second
  // keeps "First" and sets Level to 0. Text that is no object loses both.
  const Case cases[] = {
      {R"({"Level":2,"LastLevels":"First"})", 2, {}, "LastLevels"},
      {R"({"Level":"two","LastLevels":["First"]})", 0, {"First"}, "Level"},
      {R"(not json)", 0, {}, "is not a JSON object"},
      {R"({"Level":-3})", 0, {}, "the stored Level -3 is negative; playing from the first level."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The callback runs after the managers are added but before the first step, and the stored
    // text is still picked up.
    FlowScene scene([&](Platform::World&) { Platform::Preferences::Set(kKey, c.stored); });
    EXPECT_EQ(scene.game->gameData()->Level, c.level);
    EXPECT_EQ(scene.game->gameData()->LastLevels, c.lastLevels);
    EXPECT_TRUE(scene.log.Contains(c.message));
    EXPECT_EQ(scene.journal.lines.size(), 2u) << "GameStatus_Init and InitLevel still came";
  }
}

TEST(GameDataTest, ANewPlayerStartsAtLevelZeroReportedAsLevelOne) {
  FlowScene scene;
  EXPECT_EQ(scene.game->gameData()->Level, 0);
  EXPECT_TRUE(scene.game->gameData()->LastLevels.empty());
  // Same pointer, so the manager works on the registered record and not on a copy.
  EXPECT_EQ(scene.game->gameData(), GameData::Get("default").get());
  EXPECT_FALSE(Platform::Preferences::Has(kKey)) << "nothing is saved until something changes";
}

TEST(GameDataTest, TheFrameRateComesFromTheConfigResource) {
  struct Case {
    const char* text;  // null: no resource at all
    int expected;
    const char* message;
  };
  // A value nested 100,000 deep: refused by the parser's depth limit and
  // quoted from a short excerpt, never walked to the bottom.
  static const std::string deep =
      R"({"TargetFrameRate":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The scene starts at 45, so 45 afterwards means the rate was left alone, while -1 means it was
  // set, either by the resource or as the default for a missing or unusable value.
  const Case cases[] = {
      {R"({"TargetFrameRate":30})", 30, nullptr},
      {R"({"TargetFrameRate":0})", 45, nullptr},  // 0 leaves the rate as it was
      {R"({"TargetFrameRate":-1})", -1, nullptr},
      {R"({})", -1, nullptr},
      {R"({"TargetFrameRate":"fast"})", -1, "TargetFrameRate"},
      {R"(TargetFrameRate=30)", -1, "GameBase/gameBaseConfig"},
      {deep.c_str(), -1, "nested deeper than 64 levels"},
      {R"({"TargetFrameRate":1e400})", -1, "GameBase/gameBaseConfig"},
      {nullptr, -1, "Resource \"GameBase/gameBaseConfig\" not found; TargetFrameRate stays -1"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because the deep case is over 200,000 long.
    SCOPED_TRACE(c.text ? std::string(c.text).substr(0, 40) : "(no resource)");
    // Declared before the scene, so the resource root is already switched when the scene reads it
    // and is reset after the scene is gone. Left empty, it gives the case with no resource.
    TestSupport::TempContentFolder folder;
    if (c.text) folder.Write("GameBase/gameBaseConfig.json", c.text);
    FlowScene scene([](Platform::World& w) { w.time().targetFrameRate = 45; });
    EXPECT_EQ(Platform::Time::targetFrameRate(), c.expected);
    if (c.message) {
      EXPECT_TRUE(scene.log.Contains(c.message));
    }
    EXPECT_FALSE(scene.journal.lines.empty()) << "the game started anyway";
  }
}

// A damaged or edited store may hold the largest 32-bit Level. The counter
// stops one below it, so the level shown and reported (Level + 1) stays a
// real number, and a completed level there leaves it where it is.
TEST(GameDataTest, TheLevelCounterStopsAtItsLimit) {
  struct Case {
    const char* stored;
    int levelAtStart;
    const char* startMessage;  // nullptr: no error at start
  };
  // One below the largest 32-bit int: Level + 1 is then 2147483647, which still fits, whereas one
  // more would overflow.
  const int last = 2147483646;  // GameData::MaxLevel
  const Case cases[] = {
      {R"({"Level":2147483647})", last, "is past the last the counter holds"},
      {R"({"Level":2147483646})", last, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FlowScene scene([&](Platform::World&) { Platform::Preferences::Set(kKey, c.stored); });
    EXPECT_EQ(scene.game->gameData()->Level, c.levelAtStart);
    EXPECT_EQ(scene.log.Count(Platform::LogType::Error), c.startMessage ? 1 : 0);
    if (c.startMessage) {
      EXPECT_TRUE(scene.log.Contains(c.startMessage));
    }
    // Start-up errors and reports are dropped here, so the message and the two summaries checked
    // below come from the start and the completion.
    scene.log.Clear();
    scene.analytics.Clear();
    scene.Trigger([](Recorder&) { GameManager::Instance()->GameStatus_Start(); });
    scene.Trigger([](Recorder&) { FlowScene::Finish(true); });
    EXPECT_EQ(scene.game->gameData()->Level, last);
    EXPECT_EQ(scene.analytics.Summaries(),
              (std::vector<std::string>{"Start:Level 2147483647", "Complete:Level 2147483647"}));
    EXPECT_TRUE(scene.log.Contains("is the last the counter holds"));
    // A counter that had wrapped round would be stored as a negative number, so a minus sign
    // anywhere in the text fails the test.
    EXPECT_EQ(Platform::Preferences::Get(kKey).find("-"), std::string::npos)
        << Platform::Preferences::Get(kKey);
  }
}
