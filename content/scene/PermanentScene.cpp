#include "content/scene/PermanentScene.hpp"

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "game/economy/CurrencyManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "platform/core/World.hpp"

namespace Content {

namespace {

template <class T>
T& Place(Platform::World& world, const char* name) {
  return world.CreateGameObject(name).AddComponent<T>();
}

}  // namespace

void PermanentScene::Build(Platform::World& world, const GameContent& content,
                           const Settings& settings) {
  auto& game = Place<Vantorel::Managers::GameManager>(world, "GameManager");
  game.showStartButton = settings.showStartButton;

  auto& levels = Place<Vantorel::Managers::LevelManager>(world, "LevelManager");
  content.levels.AssignTo(levels);

  auto& data = Place<Game::Managers::DataManager>(world, "DataManager");
  data.defaultCurrencyAmount = settings.defaultCurrencyAmount;

  Place<Game::Managers::SettingsManager>(world, "SettingsManager").gameSettings = content.settings;
  Place<Vantorel::Managers::AnalyticsManager>(world, "AnalyticsManager");
  Place<Vantorel::Managers::VibrationManager>(world, "VibrationManager");

  if (settings.withCurrencyManager) {
    Place<Game::Managers::CurrencyManager>(world, "CurrencyManager").defaultCurrencyAmount =
        settings.defaultCurrencyAmount;
  }
}

}  // namespace Content
