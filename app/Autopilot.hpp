#pragma once
// The headless autopilot, until the tornado can play: it taps to play, buys
// the upgrades the gold covers on the upgrade panel, completes each level
// after a few seconds of game time through LevelManager::Debug_LevelComplete,
// presses continue, and quits the World once the asked number of levels is
// complete. Buttons are pressed as taps on the screen (MenuPilot), which the
// pointer dispatcher delivers like a player's.
#include <ostream>

#include "base/flow/GameManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Routine.hpp"

namespace App {
class MenuPilot;
}

namespace App {

class Autopilot : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  // Levels to complete before quitting.
  int levels = 1;
  // Game seconds: before pressing play, playing each level, before continuing.
  float readySeconds = 0.5f;
  float playSeconds = 3.0f;
  float resultSeconds = 1.0f;
  // Upgrades bought at most per level, a quarter second apart.
  int purchasesPerLevel = 3;
  std::ostream* out = nullptr;

  int completed() const { return completed_; }

 protected:
  void MB_Start() override;

 private:
  Platform::Routine Drive();
  void Press(const char* button);
  void Say(const std::string& what);

  int completed_ = 0;
  MenuPilot* menus_ = nullptr;
};

}  // namespace App
