#pragma once
// A small world for the tornado-play tests: the level, data and settings
// managers (with a tuning record the test may change), a Listener actor on
// the level bus that notes what is pushed there, and helpers to step time.
// Game classes are added by each test in `extra`.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/GameSettings.hpp"
#include "game/economy/SettingsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace PlayTest {

using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

inline constexpr float kFrame = 1.0f / 60.0f;

// The shipped tuning numbers.
inline std::shared_ptr<GameSettings> ShippedSettings() {
  auto s = std::make_shared<GameSettings>();
  s->PowerBase = 10;
  s->WidthBase = 3;
  s->PowerMaxLevel = s->WidthMaxLevel = s->IncomeMaxLevel = 10;
  s->PowerIncreaseByLevel = 10;
  s->WidthIncreaseByLevel = 1;
  s->IncomeIncreaseByLevel = 10;
  s->GameFinishPercentage = 0.8f;
  s->PlayerSpeedMultiplier = 0.1f;
  return s;
}

// Notes the level bus's events: "SetJoystickData 1 0", "OnBuildingDestroy",
// "OnProgressUpdate 0.1", "FinishLevel", "MoneySpawn 5"; and pushes on it.
class Listener : public Vantorel::ManagerFramework::Actor<LevelManager> {
 public:
  std::vector<std::string> heard;
  std::vector<float> shares;
  std::vector<std::pair<float, float>> steering;
  using Actor::Push;

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& h : heard) n += h == what;
    return n;
  }

 protected:
  void MB_Listen(bool status) override {
    LevelManager* bus = LevelManager::Instance();
    bus->SetSubscribed(status, "SetJoystickData",
                       Subscription<LevelManager>(this, &Listener::Steer));
    bus->SetSubscribed(status, "OnBuildingDestroy",
                       Subscription<LevelManager>(this, &Listener::Destroyed));
    bus->SetSubscribed(status, "OnProgressUpdate",
                       Subscription<LevelManager>(this, &Listener::Progress));
    bus->SetSubscribed(status, "FinishLevel", Subscription<LevelManager>(this, &Listener::Finish));
    bus->SetSubscribed(status, "MoneySpawn", Subscription<LevelManager>(this, &Listener::Money));
  }

 private:
  void Steer(Arguments& a) {
    steering.emplace_back(a.Get<float>(0), a.Get<float>(1));
    heard.push_back("SetJoystickData");
  }
  void Destroyed(Arguments&) { heard.push_back("OnBuildingDestroy"); }
  void Progress(Arguments& a) {
    shares.push_back(a.Get<float>(0));
    heard.push_back("OnProgressUpdate");
  }
  void Finish(Arguments&) { heard.push_back("FinishLevel"); }
  void Money(Arguments& a) { heard.push_back("MoneySpawn " + std::to_string(a.Get<int>(0))); }
};

// The scene's LevelManager while the scene is being built.
inline LevelManager& LevelManagerOf(Platform::World& w) {
  return *w.FindFirst<LevelManager>();
}

struct PlayWorld {
  explicit PlayWorld(std::function<void(Platform::World&)> extra = {},
                     std::shared_ptr<GameSettings> tuning = ShippedSettings())
      : settings(std::move(tuning)) {
    world.LoadFirstScene([&](Platform::World& w) {
      levels = &w.CreateGameObject("LevelManager").AddComponent<LevelManager>();
      data = &w.CreateGameObject("DataManager").AddComponent<Game::Managers::DataManager>();
      w.CreateGameObject("SettingsManager")
          .AddComponent<Game::Managers::SettingsManager>()
          .gameSettings = settings;
      listener = &w.CreateGameObject("Listener").AddComponent<Listener>();
      if (extra) extra(w);
    });
    world.Step(kFrame);
  }
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
  }
  ::PlayerData& player() { return *data->PlayerData(); }

  Platform::CapturingLogSink log;
  std::shared_ptr<GameSettings> settings;
  Platform::World world;
  LevelManager* levels = nullptr;
  Game::Managers::DataManager* data = nullptr;
  Listener* listener = nullptr;
};

}  // namespace PlayTest
