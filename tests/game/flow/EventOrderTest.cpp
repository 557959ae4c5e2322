// The order in which the handlers of one event run, at start-up and on every
// transition, recorded from the handlers themselves: the managers are
// recording subclasses of the real ones, and two actors stand in for the
// menu actors (which subscribe at creation, before any manager).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "framework/Actor.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/levels/GameLevel.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

// The journal of the running test, or null between tests. It is a global because the world creates
// the actors and managers itself, so they get no reference to the fixture.
std::vector<std::string>* g_journal = nullptr;
void Note(const std::string& line) {
  if (g_journal) g_journal->push_back(line);
}

// Each override writes its note first and then calls the real handler. Whatever that handler
// triggers is therefore noted after it, and the journal reads from the outer call to the inner
// one. With the note placed last, nested calls would appear in reverse.
class RecordingLevelManager : public LevelManager {
 public:
  void GameStatus_Init(Arguments& a) override {
    Note("LevelManager.GameStatus_Init");
    LevelManager::GameStatus_Init(a);
  }
  void GameStatus_GameOver(Arguments& a) override {
    Note("LevelManager.GameStatus_GameOver");
    LevelManager::GameStatus_GameOver(a);
  }
  void GameStatus_Restart(Arguments& a) override {
    Note("LevelManager.GameStatus_Restart");
    LevelManager::GameStatus_Restart(a);
  }
  void FinishLevel(Arguments& a) override {
    Note("LevelManager.FinishLevel");
    LevelManager::FinishLevel(a);
  }
};

// These methods are noted when they are called, which is separate from the events of the same name
// that the actors hear. In the transition test the GameOver note comes before the actors' notes,
// and the Start note comes a whole step before them.
class RecordingGameManager : public GameManager {
 public:
  void GameStatus_Start() override {
    Note("GameManager.GameStatus_Start");
    GameManager::GameStatus_Start();
  }
  void GameStatus_GameOver(bool isSuccess, float uiDelay) override {
    Note("GameManager.GameStatus_GameOver");
    GameManager::GameStatus_GameOver(isSuccess, uiDelay);
  }
};

// A menu-like actor: what it hears, under its own name.
class MenuActor : public Vantorel::ManagerFramework::Actor<GameManager> {
 public:
  // Tells the two instances apart in the journal. It is read when an event arrives, not when
  // subscribing, so SetUp can change it after the actor was added.
  std::string label = "UiActor";
  using Actor::Push;

 protected:
  // One list serves both directions: true subscribes and false unsubscribes the same pairs of
  // event and handler. A new event added here is therefore also removed again. The three
  // Instance() results are dereferenced unchecked, so the managers must exist whenever this runs.
  void MB_Listen(bool status) override {
    // Generic because the buses are of three different types. Unsubscribing passes a newly built
    // Subscription for the same actor and method, not the one used when subscribing.
    auto on = [status](auto& bus, const char* e, auto s) {
      status ? bus.Subscribe(e, s) : bus.Unsubscribe(e, s);
    };
    GameManager& game = *GameManager::Instance();
    on(game, "GameStatus_Init", Subscription<GameManager>(this, &MenuActor::Init));
    on(game, "GameStatus_Start", Subscription<GameManager>(this, &MenuActor::Start_));
    on(game, "GameStatus_GameOver", Subscription<GameManager>(this, &MenuActor::Over));
    on(game, "GameStatus_Restart", Subscription<GameManager>(this, &MenuActor::Restart));
    on(game, "BtnClick_Play", Subscription<GameManager>(this, &MenuActor::Play));
    on(*LevelManager::Instance(), "InitLevel",
       Subscription<LevelManager>(this, &MenuActor::InitLevel));
    on(*DataManager::Instance(), "ShowCurrency", Subscription<DataManager>(this, &MenuActor::Gold));
  }

 private:
  void Init(Arguments&) { Note(label + ".GameStatus_Init"); }
  void Start_(Arguments&) { Note(label + ".GameStatus_Start"); }
  void Over(Arguments&) { Note(label + ".GameStatus_GameOver"); }
  void Restart(Arguments&) { Note(label + ".GameStatus_Restart"); }
  void Play(Arguments&) { Note(label + ".BtnClick_Play"); }
  void InitLevel(Arguments&) { Note(label + ".InitLevel"); }
  void Gold(Arguments&) { Note(label + ".ShowCurrency"); }
};

// The level actor notes its initialisation too.
class NotingLevelActor : public Game::Actors::GameLevelActor {
 public:
  void InitLevel() override {
    Note("GameLevelActor.InitLevel");
    GameLevelActor::InitLevel();
  }
};

// The level keeps the plain name while its template gets a leading underscore, so "A" is built
// from "_A". The history checked below holds the plain form.
std::shared_ptr<Game::Helpers::GameLevel> Level(const char* name) {
  auto level = std::make_shared<Game::Helpers::GameLevel>(name);
  level->prefab_Level =
      Platform::Template(std::string("_") + name, [](Platform::World& w) -> Platform::GameObject& {
        auto& root = w.CreateGameObject("Level");
        root.AddComponent<NotingLevelActor>();
        return root;
      });
  return level;
}

class EventOrderTest : public ::testing::Test {
 protected:
  // The journal is connected before the scene loads, so that no start-up note is lost.
  void SetUp() override {
    g_journal = &journal;
    world.LoadFirstScene([&](Platform::World& w) {
      // Created in an order unlike the execution order on purpose.
      ui = &w.CreateGameObject("Menus").AddComponent<MenuActor>();
      auto& upgrades = ui->gameObject().AddComponent<MenuActor>();
      upgrades.label = "GameUiActor";
      game = &w.CreateGameObject("GameManager").AddComponent<RecordingGameManager>();
      levels = &w.CreateGameObject("LevelManager").AddComponent<RecordingLevelManager>();
      levels->orderedLevels = {Level("A"), Level("B"), Level("C")};  // remembers 3 - 2 names
      w.CreateGameObject("DataManager").AddComponent<DataManager>();
      w.CreateGameObject("SettingsManager").AddComponent<Game::Managers::SettingsManager>();
      w.CreateGameObject("AnalyticsManager").AddComponent<Vantorel::Managers::AnalyticsManager>();
    });
    // Runs the start-up. Its notes are what the first test expects, and the second test throws
    // them away.
    world.Step();
  }
  // Runs before the members are destroyed, so anything noted while the world is torn down is
  // dropped by Note.
  void TearDown() override { g_journal = nullptr; }
  // Returns the notes and leaves the journal empty, so each expectation covers just what happened
  // since the previous Take.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  Platform::CapturingLogSink log;
  // Declared before world and therefore destroyed after it.
  std::vector<std::string> journal;
  Platform::World world;
  MenuActor* ui = nullptr;
  GameManager* game = nullptr;
  LevelManager* levels = nullptr;
};

}  // namespace

// DataManager writes no note of its own; its place shows by the ShowCurrency lines, which it sends
// from inside its handler. They fall between the actors' Init and LevelManager's Init, so the gold
// is shown before the level is built. The level actor then sets itself up before the menus hear
// InitLevel.
TEST_F(EventOrderTest, StartUpReachesTheActorsThenDataManagerThenLevelManager) {
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "UiActor.GameStatus_Init",
                        "GameUiActor.GameStatus_Init",
                        // DataManager.OnGameInit answers with the gold:
                        "UiActor.ShowCurrency",
                        "GameUiActor.ShowCurrency",
                        "LevelManager.GameStatus_Init",
                        "GameLevelActor.InitLevel",
                        "UiActor.InitLevel",
                        "GameUiActor.InitLevel",
                    }));
}

TEST_F(EventOrderTest, EveryTransitionRunsTheActorsFirstAndRecordsBeforeAdvancing) {
  Take();
  // The sender is a listener too: the push comes back to ui itself first, then to the second
  // actor, and reaches GameManager last.
  ui->Push("BtnClick_Play");
  EXPECT_EQ(Take(), (std::vector<std::string>{"UiActor.BtnClick_Play", "GameUiActor.BtnClick_Play",
                                              "GameManager.GameStatus_Start"}));
  // Pressing play only calls GameStatus_Start; the actors hear the event in the next step. That is
  // why the two lists are taken separately.
  world.Step();
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"UiActor.GameStatus_Start", "GameUiActor.GameStatus_Start"}));

  // With a delay of 0 the whole chain, from FinishLevel to LevelManager's GameOver handler, has
  // run when this call returns, without a step.
  levels->levelActor->FinishLevel(true, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "LevelManager.FinishLevel",
                        "GameManager.GameStatus_GameOver",
                        "UiActor.GameStatus_GameOver",
                        "GameUiActor.GameStatus_GameOver",
                        "LevelManager.GameStatus_GameOver",
                    }));
  // The name was recorded (and saved) before the counter advanced.
  EXPECT_EQ(game->gameData()->LastLevels, std::vector<std::string>{"A"});
  EXPECT_EQ(game->gameData()->Level, 1);

  // Restart, the new Init and the call of GameStatus_Start all happen inside this one push. The
  // button leaves no note because MenuActor does not subscribe to it. The actors' GameStatus_Start
  // is absent because no step follows.
  ui->Push("BtnClick_Continue");
  EXPECT_EQ(Take(), (std::vector<std::string>{
                        "UiActor.GameStatus_Restart",
                        "GameUiActor.GameStatus_Restart",
                        "LevelManager.GameStatus_Restart",
                        "UiActor.GameStatus_Init",
                        "GameUiActor.GameStatus_Init",
                        "UiActor.ShowCurrency",
                        "GameUiActor.ShowCurrency",
                        "LevelManager.GameStatus_Init",
                        "GameLevelActor.InitLevel",
                        "UiActor.InitLevel",
                        "GameUiActor.InitLevel",
                        "GameManager.GameStatus_Start",
                    }));
}
