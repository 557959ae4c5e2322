#pragma once
// SettingsManager: makes the tuning record reachable from anywhere as
// SettingsManager::GameSettings(). The record is assigned with the scene
// content (the permanent scene builder loads it).
#include <memory>

#include "framework/Manager.hpp"
#include "game/economy/GameSettings.hpp"

namespace Game::Managers {

class SettingsManager : public Vantorel::ManagerFramework::Manager<SettingsManager> {
 public:
  std::shared_ptr<::GameSettings> gameSettings;

  // The current SettingsManager's record. A scene without a SettingsManager
  // or without a record is broken content: that is logged once per run and
  // an all-zero record is returned, so readers never touch missing memory.
  static const ::GameSettings& GameSettings();
};

}  // namespace Game::Managers
