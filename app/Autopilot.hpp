#pragma once
// The headless autopilot's flow: it taps to play, buys the upgrades the gold
// covers on the upgrade panel, lets the play pilot (PlayPilot) steer the
// tornado until the level is really complete, presses continue, and quits the
// World once the asked number of levels is complete (or a level has not been
// completed within playSeconds, or the pilot finds nothing it can break).
// Buttons are pressed as taps on the screen (MenuPilot) and the tornado is
// steered through the joystick (JoystickDriver); the pointer dispatcher
// delivers both like a player's finger.
#include <ostream>

#include "app/MenuPilot.hpp"
#include "base/flow/GameManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Routine.hpp"

namespace App {

class PlayPilot;

class Autopilot : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  // Levels to complete before quitting.
  int levels = 1;
  // Game seconds: before pressing play, the most one level may take, before
  // continuing.
  float readySeconds = 0.5f;
  float playSeconds = 600.0f;
  float resultSeconds = 1.0f;
  // Upgrades bought at most before each level, a quarter second apart: Power
  // first while the city has buildings too strong for the tornado (and only
  // Power while it cannot be finished without), otherwise the cheapest.
  // During play Power is bought as soon as the gold covers it while the
  // city has buildings too strong.
  int purchasesPerLevel = 5;
  std::ostream* out = nullptr;
  // The play pilot; when it has nothing left to do the level is given up.
  PlayPilot* pilot = nullptr;

  int completed() const { return completed_; }

 protected:
  void MB_Start() override;

 private:
  Platform::Routine Drive();
  MenuPilot::Choice Choice() const;
  bool PowerAffordable() const;
  void Press(const char* button);
  void Say(const std::string& what);

  int completed_ = 0;
  MenuPilot* menus_ = nullptr;
};

}  // namespace App
