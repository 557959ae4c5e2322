#pragma once
// The real game on a city of the test's own: the permanent scene with the
// shipped tuning, and one level built by the level template from a city
// laid out in code. After the constructor the level stands, ready for play.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/levels/LevelTemplate.hpp"
#include "content/scene/PermanentScene.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "framework/Actor.hpp"
#include "game/city/Building.hpp"
#include "game/economy/DataManager.hpp"
#include "game/levels/GameLevel.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace PlayTest {

inline constexpr float kFrame = 1.0f / 60.0f;

// A quiet city: ground 40 x 80, the tornado at the south end, selling in
// the south-east corner; the test adds the buildings.
inline Content::CityLayout QuietCity() {
  Content::CityLayout city;
  city.groundSize = {40, 80};
  city.tornadoStart = {0, 0, -30};
  city.sellArea = {{12, 0, -32}, {6, 6}};
  city.converterPosition = {17, 0, -32};
  city.converterRotationY = -90;
  return city;
}

inline Content::CityLayout::Building House(Platform::Vector3 at, std::int32_t power,
                                           std::array<std::int32_t, 3> pieces = {2, 3, 2}) {
  Content::CityLayout::Building b;
  b.position = at;
  b.size = {4, 6, 4};
  b.power = power;
  b.pieces = pieces;
  return b;
}

// Presses the menu buttons.
class Buttons : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Actor::Push;
};

// Pushes on the level bus, as the level manager's actors do.
// and notes the upgrade area's events.
class LevelBus : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Actor::Push;
  std::vector<std::string> heard;

 protected:
  void MB_Listen(bool status) override {
    using Vantorel::ManagerFramework::Subscription;
    using Vantorel::Managers::LevelManager;
    LevelManager* bus = LevelManager::Instance();
    bus->SetSubscribed(status, "OnUpgradeTriggerEnter",
                       Subscription<LevelManager>(this, &LevelBus::Enter));
    bus->SetSubscribed(status, "OnUpgradeTriggerExit",
                       Subscription<LevelManager>(this, &LevelBus::Exit));
  }

 private:
  void Enter(Vantorel::ManagerFramework::Arguments&) { heard.push_back("enter"); }
  void Exit(Vantorel::ManagerFramework::Arguments&) { heard.push_back("exit"); }
};

struct CityGame {
  explicit CityGame(const Content::CityLayout& city, bool tutorial = false) {
    content.settings = Content::GameSettingsFile::Load(content.report);
    auto file = std::make_shared<Content::LevelFile>();
    file->name = "Test";
    file->templateName = "_Level 9";
    file->city = city;
    file->IsTutorialLevel = tutorial;
    file->BuildingCount = static_cast<std::int32_t>(city.buildings.size());
    auto level = std::make_shared<Game::Helpers::GameLevel>("Test");
    level->prefab_Level = Content::LevelTemplate::Make(file);
    content.levels.tutorialLevels = {level};
    world.AddService(Platform::PreferenceStore::InMemory());
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      buttons = &w.CreateGameObject("Buttons").AddComponent<Buttons>();
      levelBus = &w.CreateGameObject("LevelBus").AddComponent<LevelBus>();
    });
    world.Step(kFrame);
    world.Step(kFrame);
  }
  void Play() {
    buttons->Push("BtnClick_Play");
    Seconds(0.1f);
  }
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
  }
  Game::Actors::PlayerActor& tornado() { return *world.FindFirst<Game::Actors::PlayerActor>(); }
  std::vector<Game::Actors::Building*> buildings() {
    return world.FindAll<Game::Actors::Building>();
  }
  // The city's first building of that power; a test's city is made to have one.
  Game::Actors::Building& WithPower(std::int32_t power) {
    for (Game::Actors::Building* b : buildings()) {
      if (b->BuildingPower() == power) return *b;
    }
    throw std::logic_error("no such building");
  }
  Game::Managers::DataManager& data() { return *Game::Managers::DataManager::Instance(); }
  std::int32_t gold() { return data().CurrencyData()->Gold; }

  Platform::CapturingLogSink log;
  Content::GameContent content;
  Platform::World world;
  Buttons* buttons = nullptr;
  LevelBus* levelBus = nullptr;
};

}  // namespace PlayTest
