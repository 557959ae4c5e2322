// Level set-up through the real managers: which level is built for the
// stored progress, what a completed level records, the restart tear-down,
// the fog, and the failures that must not stop the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/levels/LevelChoice.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/storage/Preferences.hpp"
#include "tests/base/FlowScene.hpp"

using namespace FlowTest;
using Vantorel::Entities::GameData;
using Vantorel::Helpers::Level;

namespace {

using Lists = std::vector<std::shared_ptr<Level>>;

// The order of the names is the order of the list, and the tests count on it when they turn a
// level index into an expected name.
Lists Levels(std::initializer_list<const char*> names) {
  Lists out;
  for (const char* n : names) out.push_back(TestLevel::Make(n));
  return out;
}

// A scene whose LevelManager has these lists and whose store already holds
// this GameData text (as a previous run left it).
struct LevelScene : FlowScene {
  // The callback runs while the FlowScene base is still being constructed, so it may touch only
  // base members such as levels, which must be set by then. The parameters are captured by
  // reference, which holds because they outlive the base constructor call.
  LevelScene(Lists tutorial, Lists ordered, Lists random, const std::string& storedGameData = "")
      : FlowScene([&](Platform::World&) {
          levels->tutorialLevels = tutorial;
          levels->orderedLevels = ordered;
          levels->randomLevels = random;
          // With no text the key is left unwritten, so the default argument stands for a scene to
          // which this fixture gives no saved progress.
          if (!storedGameData.empty()) {
            Platform::Preferences::Set("__ENTITY(GameData)#default", storedGameData);
          }
        }) {}

  // A missing level gives a readable name instead of a null dereference, so tests can compare
  // against "(none)" when nothing was built.
  std::string Built() const { return levels->levelData ? levels->levelData->name() : "(none)"; }
  // One level won and continued (showStartButton Off: play starts again).
  void WinAndContinue() {
    // The win goes first in a trigger of its own, so that the push of continue finds a level that
    // is already completed.
    Trigger([](Recorder&) { FlowScene::Finish(true); });
    Trigger([](Recorder& r) { FlowScene::Push(r, "BtnClick_Continue"); });
  }
  std::string Stored() const { return Platform::Preferences::Get("__ENTITY(GameData)#default"); }
};

}  // namespace

TEST(LevelManagerTest, BuildsTheLevelOfTheStoredCounter) {
  // T = 2, O = 3, R = 0: the ordered list repeats after the tutorial.
  const char* expected[] = {"T0", "T1", "O0", "O1", "O2", "O0", "O1"};
  // A new scene for each index means the level can come only from the stored counter, not from
  // play in an earlier pass. Index 5 is past the two tutorial levels, 5 - 2 = 3, and 3 wraps round
  // three ordered levels to O0; index 6 gives O1.
  for (int index = 0; index < 7; ++index) {
    LevelScene scene(Levels({"T0", "T1"}), Levels({"O0", "O1", "O2"}), {},
                     "{\"Level\":" + std::to_string(index) + "}");
    EXPECT_EQ(scene.Built(), expected[index]) << "index " << index;
    EXPECT_EQ(scene.levels->levelIndex, index);
    ASSERT_TRUE(scene.levels->levelActor);
    // The count shows that the new level was initialised once, neither skipped nor repeated during
    // start-up.
    EXPECT_EQ(static_cast<TestLevelActor*>(scene.levels->levelActor.Get())->initCount, 1);
  }
}

TEST(LevelManagerTest, TheSameIndexAndExclusionsGiveTheSameLevelInANewWorld) {
  const std::string stored = R"({"Level":9,"LastLevels":["R1","R3"]})";
  std::string first;
  {
    // The inner block destroys the first world before the second is built, so equal results can
    // come only from the stored text and the lists.
    LevelScene scene({}, Levels({"O0"}), Levels({"R0", "R1", "R2", "R3", "R4"}), stored);
    first = scene.Built();
  }
  LevelScene again({}, Levels({"O0"}), Levels({"R0", "R1", "R2", "R3", "R4"}), stored);
  EXPECT_EQ(again.Built(), first);
  EXPECT_NE(first, "R1");
  EXPECT_NE(first, "R3");
  // Index 9 with one ordered level seeds with 9 over R0 R2 R4.
  EXPECT_EQ(
      first,
      Levels({"R0", "R2", "R4"})[Vantorel::Helpers::LevelChoice::RandomPosition(9, 3)]->name());
}

TEST(LevelManagerTest, CompletedLevelsAreRememberedWithinTheBoundWhateverListTheyCameFrom) {
  // R = 4 remembers the last 2 names; tutorial and ordered names count too.
  LevelScene scene(Levels({"T0"}), Levels({"O0"}), Levels({"R0", "R1", "R2", "R3"}));
  // Play has to be pressed only for the first level; after that, each continue starts the next one
  // by itself.
  scene.Trigger([](Recorder& r) { FlowScene::Push(r, "BtnClick_Play"); });
  std::vector<std::string> played;
  for (int i = 0; i < 4; ++i) {
    // The name is read before the win, because continuing replaces the level that Built() reports.
    played.push_back(scene.Built());
    scene.WinAndContinue();
  }
  ASSERT_EQ(played[0], "T0");
  ASSERT_EQ(played[1], "O0");
  // The bound is 4 - 2 = 2, so after four wins T0 and O0 have dropped out, and the two random
  // names remain with the oldest first.
  const std::vector<std::string> lastTwo = {played[2], played[3]};
  EXPECT_EQ(scene.game->gameData()->LastLevels, lastTwo);
  EXPECT_EQ(scene.game->gameData()->Level, 4);
  // The record is saved, names and counter alike.
  EXPECT_EQ(scene.Stored(),
            "{\"Level\":4,\"LastLevels\":[\"" + played[2] + "\",\"" + played[3] + "\"]}");
  // The fifth level avoids both remembered names.
  EXPECT_NE(scene.Built(), played[2]);
  // Two of the four random levels are excluded here, which leaves two candidates, so the choice
  // does not need the fallback to the full list.
  EXPECT_NE(scene.Built(), played[3]);
}

TEST(LevelManagerTest, ARepeatedFinishRecordsAgainButAdvancesOnce) {
  LevelScene scene({}, Levels({"O0"}), Levels({"R0", "R1", "R2", "R3", "R4"}));
  // There is no restart between the two calls, so both concern the same level O0. With five random
  // levels the bound is 3, so neither entry is trimmed and the duplicate stays visible, while the
  // counter goes from 0 to 1 only.
  scene.levels->Debug_LevelComplete();
  scene.levels->Debug_LevelComplete();
  EXPECT_EQ(scene.game->gameData()->LastLevels, (std::vector<std::string>{"O0", "O0"}));
  EXPECT_EQ(scene.game->gameData()->Level, 1);
  // A failure records nothing.
  scene.levels->Debug_LevelFailed();
  EXPECT_EQ(scene.game->gameData()->LastLevels.size(), 2u);
  EXPECT_FALSE(scene.levels->levelFailed);  // the state machine ignored the late failure
}

TEST(LevelManagerTest, WithOneOrTwoRandomLevelsNothingStaysExcluded) {
  // The negative bound is the delicate case: -1 converted to an unsigned size would become huge
  // and keep the name, whereas the list must end up empty just as it does for 0.
  for (int r : {1, 2}) {
    Lists random = r == 1 ? Levels({"R0"}) : Levels({"R0", "R1"});
    LevelScene scene({}, {}, random);
    scene.levels->Debug_LevelComplete();
    // Bound R - 2: -1 or 0 names kept.
    EXPECT_TRUE(scene.game->gameData()->LastLevels.empty()) << "R = " << r;
  }
}

TEST(LevelManagerTest, EveryRandomLevelExcludedStillBuildsOne) {
  // Three names are more than the bound of 3 - 2 = 1 would keep, so the state is put in through
  // the store. It leaves no candidates at all, and the test asks only that some level is built,
  // not which one.
  LevelScene scene({}, {}, Levels({"R0", "R1", "R2"}),
                   R"({"Level":0,"LastLevels":["R0","R1","R2"]})");
  EXPECT_NE(scene.Built(), "(none)");
  EXPECT_TRUE(
      scene.log.Contains("Every random level was completed recently; choosing among all of them."));
}

TEST(LevelManagerTest, RestartRemovesTheLevelAtTheEndOfTheFrame) {
  LevelScene scene({}, Levels({"O0", "O1"}), {});
  auto roots = [&] { return scene.world.FindAll<Vantorel::Actors::LevelActor>().size(); };
  EXPECT_EQ(roots(), 1u);
  scene.levels->Debug_LevelComplete();
  // The push is left pending so that the restart happens inside the frame, where the old level is
  // still present until the frame ends.
  scene.recorder->pending = [](Recorder& r) { FlowScene::Push(r, "BtnClick_Continue"); };
  scene.world.Step();
  // During that frame both existed; after it only the new one.
  EXPECT_EQ(roots(), 1u);
  EXPECT_EQ(scene.Built(), "O1");
  // The name shows that the actor reference has moved to the instance made from O1's template, not
  // merely that levelData changed.
  EXPECT_EQ(scene.levels->levelActor->gameObject().name(), "_O1(Clone)");
}

TEST(LevelManagerTest, NoLevelToChooseIsReportedAndTheGameWaits) {
  // Index 1 is just past the single tutorial level, and both other lists are empty. The tutorial
  // level must not be used again to fill the gap.
  LevelScene scene(Levels({"T0"}), {}, {}, R"({"Level":1})");
  EXPECT_EQ(scene.Built(), "(none)");
  EXPECT_FALSE(scene.levels->levelActor);
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error,
                            "You need to assign at least 1 level to 'Ordered Levels' or 'Random "
                            "Levels' list!"),
            1);
  EXPECT_EQ(scene.journal.Take(), std::vector<std::string>{"GameStatus_Init@1"});  // no InitLevel
  EXPECT_FALSE(scene.game->IsGameStarted());
}

TEST(LevelManagerTest, ALevelWithoutATemplateOrLevelActorIsReportedNotPlayed) {
  // This level has only a name, unlike the ones from TestLevel::Make, which come with a template
  // to instantiate.
  class Bare : public Level {
   public:
    Bare() : Level("Bare") {}
  };
  auto bare = std::make_shared<Bare>();  // no template at all
  LevelScene scene({}, Lists{bare}, {});
  // The list does offer a level, yet levelData must stay null when it cannot be instantiated.
  EXPECT_EQ(scene.Built(), "(none)");
  EXPECT_TRUE(scene.log.Contains("Level \"Bare\" has no template with a LevelActor on its root"));
}

TEST(LevelManagerTest, FogFollowsTheLevelAndKeepsTheRestWhenOff) {
  auto linear = TestLevel::Make("Linear");
  linear->useFog = true;
  // The values after the colour are density, start and end distance. The density of 0.5 is there
  // to show that linear fog leaves it unapplied.
  linear->fogSettings = {Platform::FogMode::Linear, Platform::Color(0.1f, 0.2f, 0.3f, 1), 0.5f, 12,
                         34};
  auto exponential = TestLevel::Make("Exponential");
  exponential->useFog = true;
  // Both distances are 99 so that a wrong write would show: the earlier 12 must survive this
  // level.
  exponential->fogSettings = {Platform::FogMode::Exponential, Platform::Color(0.4f, 0.5f, 0.6f, 1),
                              0.07f, 99, 99};
  auto clear = TestLevel::Make("Clear");
  // The order matters, since each level is checked against what the one before it left in the
  // render settings.
  LevelScene scene({}, Lists{linear, exponential, clear}, {});
  auto& render = Platform::RenderSettings::Of(scene.world);
  EXPECT_TRUE(render.fog());
  EXPECT_EQ(render.fogMode(), Platform::FogMode::Linear);
  EXPECT_EQ(render.fogStartDistance(), 12);
  EXPECT_EQ(render.fogEndDistance(), 34);
  const float densityBefore = render.fogDensity();
  EXPECT_NE(densityBefore, 0.5f) << "Linear sets distances only";

  scene.WinAndContinue();
  EXPECT_EQ(render.fogMode(), Platform::FogMode::Exponential);
  EXPECT_EQ(render.fogDensity(), 0.07f);
  EXPECT_EQ(render.fogStartDistance(), 12) << "the exponential modes set the density only";
  EXPECT_EQ(render.fogColor(), Platform::Color(0.4f, 0.5f, 0.6f, 1));

  // The last level leaves useFog at its default. Only the fog switch changes, while mode, colour
  // and density keep the exponential level's values.
  scene.WinAndContinue();
  EXPECT_FALSE(render.fog());
  EXPECT_EQ(render.fogMode(), Platform::FogMode::Exponential);
  EXPECT_EQ(render.fogColor(), Platform::Color(0.4f, 0.5f, 0.6f, 1));
  EXPECT_EQ(render.fogDensity(), 0.07f);
}
