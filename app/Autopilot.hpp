#pragma once
// The headless autopilot's flow: it presses play, lets the play pilot
// (PlayPilot) steer the tornado until the level is really complete, presses
// continue, and quits the World once the asked number of levels is complete
// (or a level has not been completed within playSeconds). It pushes the
// button events on the GameManager bus exactly as the menus do.
#include <ostream>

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
  std::ostream* out = nullptr;
  // The play pilot; when it has nothing left to do the level is given up.
  const PlayPilot* pilot = nullptr;

  int completed() const { return completed_; }

 protected:
  void MB_Start() override;

 private:
  Platform::Routine Drive();
  void Press(const char* button);
  void Say(const std::string& what);

  int completed_ = 0;
};

}  // namespace App
