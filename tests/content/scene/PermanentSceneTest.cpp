// The permanent scene with the shipped content: every manager from the first
// frame, the start-up order, progress that survives a restart of the program
// through the real SQLite file, and bad content that does not stop the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelActor.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "framework/Actor.hpp"
#include "framework/CoreManager.hpp"
#include "game/economy/CurrencyManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "tests/base/TempContentFolder.hpp"
#include "tests/support/TempFolder.hpp"

using Content::GameContent;
using Content::PermanentScene;
using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

// Notes the start-up events in the order their handlers ran.
class StartUpProbe : public Vantorel::ManagerFramework::Actor<GameManager> {
 public:
  // Filled in call order and never cleared, so a test can compare the whole sequence or pick an
  // entry by its index.
  std::vector<std::string> heard;

 protected:
  // Only a call with true subscribes; a call with false returns at once. The three managers must
  // exist by then, since each Instance() is dereferenced straight away.
  void MB_Listen(bool status) override {
    if (!status) return;
    GameManager::Instance()->Subscribe("GameStatus_Init",
                                       Subscription<GameManager>(this, &StartUpProbe::Init));
    DataManager::Instance()->Subscribe("ShowCurrency",
                                       Subscription<DataManager>(this, &StartUpProbe::Gold));
    LevelManager::Instance()->Subscribe("InitLevel",
                                        Subscription<LevelManager>(this, &StartUpProbe::Level));
  }

 private:
  void Init(Arguments&) { heard.push_back("GameStatus_Init"); }
  void Gold(Arguments& a) {
    // The first event argument is the gold amount as a 32-bit integer, so a new player's start is
    // noted as "ShowCurrency 100".
    heard.push_back("ShowCurrency " + std::to_string(a.Get<std::int32_t>(0)));
  }
  void Level(Arguments& a) {
    heard.push_back("InitLevel " + a.Get<Vantorel::Helpers::Level*>(0)->name());
  }
};

// One run of the game on a preference file, as one start of the program.
struct GameRun {
  // The preference store joins the world before the scene is loaded, so the managers start from
  // what `prefs` holds. Constructing a second run on the same path therefore acts as a restart of
  // the program.
  explicit GameRun(const std::filesystem::path& prefs, PermanentScene::Settings settings = {}) {
    world.AddService(Platform::PreferenceStore::OpenFile(prefs));
    world.LoadFirstScene([&](Platform::World& w) {
      PermanentScene::Build(w, content, settings);
      // The probe is created inside the load callback, after Build, so the managers it subscribes
      // to are there and it is listening before the start-up events are sent.
      probe = &w.CreateGameObject("Probe").AddComponent<StartUpProbe>();
    });
    // One step completes the start-up: tests read `heard` and the loaded level right after
    // construction.
    world.Step();
  }
  // These accessors go through the static instances, not through this run's `world`, so runs must
  // follow one another and not overlap; the tests use block scopes for that.
  GameManager& game() { return *GameManager::Instance(); }
  DataManager& data() { return *DataManager::Instance(); }
  LevelManager& levels() { return *LevelManager::Instance(); }
  // Wins the level and continues to the next one.
  void Win() {
    // Completing the level comes first, then the restart moves on to the next one, and the step
    // lets it be set up. It also works from the home state, without GameStatus_Start before it.
    levels().Debug_LevelComplete();
    game().GameStatus_Restart(true, false);
    world.Step();
  }

  // Member order matters: the log is constructed first, so it captures what loading the content
  // reports, and `content` precedes `world`, so it is destroyed after the managers that refer to
  // it.
  Platform::CapturingLogSink log;
  GameContent content = GameContent::Load();
  Platform::World world;
  // Owned by the world; valid only as long as this run.
  StartUpProbe* probe = nullptr;
};

}  // namespace

TEST(PermanentSceneTest, EveryManagerIsThereBeforeTheFirstFrame) {
  Platform::CapturingLogSink log;
  const GameContent content = GameContent::Load();
  Platform::World world;
  // No step follows the load, so the checks below see what building the scene alone provides.
  world.LoadFirstScene([&](Platform::World& w) {
    PermanentScene::Build(w, content, {Vantorel::Helpers::OnOffSwitch::On, 0, true});
  });
  EXPECT_TRUE(GameManager::Instance());
  EXPECT_TRUE(LevelManager::Instance());
  EXPECT_TRUE(DataManager::Instance());
  EXPECT_TRUE(Game::Managers::SettingsManager::Instance());
  EXPECT_TRUE(Vantorel::Managers::AnalyticsManager::Instance());
  EXPECT_TRUE(Vantorel::Managers::VibrationManager::Instance());
  EXPECT_TRUE(Game::Managers::CurrencyManager::Instance());
  EXPECT_TRUE(Vantorel::ManagerFramework::CoreManager::IsInitialized());
  EXPECT_EQ(GameManager::Instance()->showStartButton, Vantorel::Helpers::OnOffSwitch::On);
  // Compares addresses: the manager hands out the loaded settings object itself, not a copy, so
  // `content` has to outlive the world.
  EXPECT_EQ(&Game::Managers::SettingsManager::GameSettings(), content.settings.get());
  EXPECT_EQ(LevelManager::Instance()->tutorialLevels.size(), content.levels.tutorialLevels.size());
  EXPECT_EQ(LevelManager::Instance()->randomLevels.size(), content.levels.randomLevels.size());
  EXPECT_EQ(content.report.problems().size(), 0u);
}

TEST(PermanentSceneTest, StartUpRunsActorsThenDataManagerThenLevelManager) {
  const TestSupport::TempFolder folder("cyclone-startup");
  GameRun run(folder / "prefs.sqlite");
  // The exact comparison also fails on a repeated or additional event, not just on a wrong order.
  EXPECT_EQ(run.probe->heard, (std::vector<std::string>{"GameStatus_Init", "ShowCurrency 100",
                                                        "InitLevel Tutorial"}));
  EXPECT_FALSE(run.game().IsGameStarted());
  EXPECT_EQ(run.levels().levelActor->gameObject().name(), "_Level 1(Clone)");
}

TEST(PermanentSceneTest, ProgressSurvivesARestartOfTheProgram) {
  const TestSupport::TempFolder folder("cyclone-persist");
  const auto prefs = folder / "prefs.sqlite";
  std::string firstLevels;
  {
    // The closing brace ends this run and its world before the next one opens the same file.
    GameRun run(prefs);
    run.game().GameStatus_Start();
    run.Win();  // Tutorial
    run.Win();  // Downtown
    run.data().PowerUpgrade();
    run.data().WidthUpgrade();
    run.data().IncomeUpgrade();
    run.data().AddCurrency(250);
    EXPECT_EQ(run.levels().levelData->name(), "Harbor");
  }
  {
    GameRun run(prefs);
    // Two wins bring Level to 2. LastLevels holds just the finished levels: Harbor was already
    // loaded when the first run ended, but is not in it.
    EXPECT_EQ(run.game().gameData()->Level, 2);
    EXPECT_EQ(run.game().gameData()->LastLevels,
              (std::vector<std::string>{"Tutorial", "Downtown"}));
    EXPECT_EQ(run.levels().levelData->name(), "Harbor") << "the next level, not the first";
    EXPECT_EQ(run.data().PlayerData()->powerUpgradeLevel, 1);
    EXPECT_EQ(run.data().PlayerData()->widthUpgradeLevel, 1);
    EXPECT_EQ(run.data().PlayerData()->incomeUpgradeLevel, 1);
    // 100 at the start plus the 250 added gives 350, so the two wins and three direct upgrade
    // calls leave the gold unchanged overall.
    EXPECT_EQ(run.data().CurrencyData()->Gold, 350);
    // Index 1 is the currency event in the start-up order, here announcing the stored gold instead
    // of the initial 100.
    EXPECT_EQ(run.probe->heard[1], "ShowCurrency 350");
  }
  {
    // A gold floor above the stored gold lifts it for this run only.
    PermanentScene::Settings rich;
    rich.defaultCurrencyAmount = 1000;
    GameRun run(prefs, rich);
    EXPECT_EQ(run.data().CurrencyData()->Gold, 1000);
  }
  // Default settings again on the same file: reading 350 shows that the raised 1000 was not
  // written back.
  GameRun run(prefs);
  EXPECT_EQ(run.data().CurrencyData()->Gold, 350);
}

TEST(PermanentSceneTest, BadContentIsReportedAndTheGameStillStarts) {
  // The folder has to be filled before GameRun is constructed, because its `content` member loads
  // at that moment.
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("levels/Tutorial.json");
  folder.CopyShipped("levels/Harbor.json");
  folder.CopyShipped("GameBase/gameBaseConfig.json");
  folder.Write(
      "levels/levelLists.json",
      R"({"tutorialLevels": ["Tutorial"], "orderedLevels": ["Missing", "Broken", "Harbor"], "randomLevels": []})");
  // Two mistakes of different weight: the bad useFog falls back to a default, while the bad city
  // costs the whole level.
  folder.Write("levels/Broken.json",
               R"({"template": "_Level 7", "useFog": "sometimes", "levelActor": {}, "city": []})");
  // Only PowerBase is given, so the other settings must come from their fallbacks.
  folder.Write("settings/GameSettings.json", R"({"PowerBase": 10})");

  const TestSupport::TempFolder data("cyclone-badcontent");
  GameRun run(data / "prefs.sqlite");
  const auto& report = run.content.report;
  EXPECT_TRUE(
      report.Mentions("levels/levelLists.json: /orderedLevels/0: names level \"Missing\", "
                      "but there is no file levels/Missing.json; left out of the list"));
  EXPECT_TRUE(
      report.Mentions("levels/Broken.json: /useFog: expected true or false, found string "
                      "\"sometimes\"; using false"));
  // A level without a city cannot be built: left out where it is listed.
  EXPECT_TRUE(report.Mentions(
      "levels/Broken.json: /city: expected an object, found an array of 0; level left out"));
  // The index is the position in the file as written: Broken stays at 1 although Missing before it
  // was dropped. Its own mistakes are reported under its own file, and the list adds this line.
  EXPECT_TRUE(
      report.Mentions("levels/levelLists.json: /orderedLevels/1: level \"Broken\" cannot be "
                      "used (see levels/Broken.json); left out of the list"));
  EXPECT_TRUE(report.Mentions(
      "settings/GameSettings.json: /WidthBase: expected a whole number, found nothing; using 3"));
  // Every problem is in the debug log as well.
  EXPECT_GE(run.log.Count(Platform::LogType::Error, "Content: "), report.ErrorCount());

  // The game started with what it could use.
  EXPECT_EQ(run.levels().orderedLevels.size(), 1u);  // Missing and Broken are gone
  EXPECT_EQ(run.probe->heard.back(), "InitLevel Tutorial");
  run.Win();
  // Harbor, third in the file's ordered list, is the only one left in it and so follows the
  // tutorial directly.
  EXPECT_EQ(run.levels().levelData->name(), "Harbor");
  // The fallback named in the report is the value the game really uses.
  EXPECT_EQ(Game::Managers::SettingsManager::GameSettings().WidthBase, 3);
}
