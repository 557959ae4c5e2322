#pragma once
// A small scene for the game-flow tests: the analytics, level and game
// managers, test levels built from code templates, and a Recorder actor that
// notes every flow event with the frame it came in and can raise triggers
// from inside a frame (as a button click does).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/flow/GameData.hpp"
#include "base/flow/GameManager.hpp"
#include "base/levels/Level.hpp"
#include "base/levels/LevelActor.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/RecordingAnalyticsSink.hpp"

namespace FlowTest {

using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Priority;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::AnalyticsManager;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

// What happened, in order: "GameStatus_Init@0" is the event's name and the
// frame it came in, counted from the frame of the last trigger.
struct Journal {
  std::vector<std::string> lines;
  int triggerFrame = 0;
  void Note(const std::string& what) {
    lines.push_back(what + "@" +
                    std::to_string(Platform::World::Current().time().frameCount - triggerFrame));
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class TestLevelActor : public Vantorel::Actors::LevelActor {
 public:
  void InitLevel() override { ++initCount; }
  int initCount = 0;
};

class TestLevel : public Vantorel::Helpers::Level {
 public:
  // A level whose template builds one root object with a TestLevelActor.
  TestLevel(std::string name, std::string templateName) : Level(std::move(name)) {
    prefab_Level = Platform::Template(std::move(templateName),
                                      [](Platform::World& w) -> Platform::GameObject& {
                                        auto& root = w.CreateGameObject("Level");
                                        root.AddComponent<TestLevelActor>();
                                        return root;
                                      });
  }
  static std::shared_ptr<TestLevel> Make(const std::string& name) {
    return std::make_shared<TestLevel>(name, "_" + name);
  }
};

// Stands in for the menu actor: subscribes at creation, like every actor,
// to the flow events of the GameManager and LevelManager buses.
class Recorder : public Vantorel::ManagerFramework::Actor<GameManager> {
 public:
  Journal* journal = nullptr;
  // Run inside the next frame's update, as a click would be.
  std::function<void(Recorder&)> pending;

  using Actor::Push;

 protected:
  void MB_Listen(bool status) override {
    auto on = [status](auto& bus, const char* event, auto subscription) {
      status ? bus.Subscribe(event, subscription) : bus.Unsubscribe(event, subscription);
    };
    GameManager& game = *GameManager::Instance();
    on(game, "GameStatus_Init", Subscription<GameManager>(this, &Recorder::Init));
    on(game, "GameStatus_Start", Subscription<GameManager>(this, &Recorder::Start_));
    on(game, "GameStatus_GameOver", Subscription<GameManager>(this, &Recorder::GameOver));
    on(game, "GameStatus_Restart", Subscription<GameManager>(this, &Recorder::Restart));
    if (LevelManager* levels = LevelManager::Instance()) {
      on(*levels, "InitLevel", Subscription<LevelManager>(this, &Recorder::InitLevel));
    }
  }
  void MB_Update() override {
    if (!pending) return;
    auto action = std::exchange(pending, nullptr);
    if (journal) journal->triggerFrame = Platform::World::Current().time().frameCount;
    action(*this);
  }

 private:
  void Note(const std::string& what) {
    if (journal) journal->Note(what);
  }
  void Init(Arguments&) { Note("GameStatus_Init"); }
  void Start_(Arguments&) { Note("GameStatus_Start"); }
  void GameOver(Arguments& a) {
    Note(std::string("GameStatus_GameOver ") + (a.Get<bool>(0) ? "won" : "lost"));
  }
  void Restart(Arguments&) { Note("GameStatus_Restart"); }
  void InitLevel(Arguments& a) { Note("InitLevel " + a.Get<Vantorel::Helpers::Level*>(0)->name()); }
};

// The managers and a Recorder, started: after the constructor the first
// frame has run and "GameStatus_Init" has been published.
struct FlowScene {
  explicit FlowScene(
      std::function<void(Platform::World&)> extra = {},
      Vantorel::Helpers::OnOffSwitch showStartButton = Vantorel::Helpers::OnOffSwitch::Off) {
    world.LoadFirstScene([&](Platform::World& w) {
      w.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
      levels = &w.CreateGameObject("LevelManager").AddComponent<LevelManager>();
      levels->orderedLevels = {TestLevel::Make("First"), TestLevel::Make("Second")};
      game = &w.CreateGameObject("GameManager").AddComponent<GameManager>();
      game->showStartButton = showStartButton;
      recorder = &w.CreateGameObject("Recorder").AddComponent<Recorder>();
      recorder->journal = &journal;
      if (extra) extra(w);
    });
    world.Step();
  }

  // Runs the action inside the next frame, then one more frame (for the
  // delayed "GameStatus_Start").
  void Trigger(std::function<void(Recorder&)> action) {
    recorder->pending = std::move(action);
    world.Step();
    world.Step();
  }
  static void Push(Recorder& r, const char* event) { r.Push(event); }
  static void Finish(bool success) {
    LevelManager::Instance()->levelActor->FinishLevel(success, 0.5f);
  }

  Platform::CapturingLogSink log;
  Platform::RecordingAnalyticsSink analytics;
  Platform::World world;
  Journal journal;
  GameManager* game = nullptr;
  LevelManager* levels = nullptr;
  Recorder* recorder = nullptr;
};

}  // namespace FlowTest
