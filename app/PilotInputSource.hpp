#pragma once
// The autopilot's finger: an input source fed while the game runs. The
// joystick driver plans pointer events (down, move, up) during one frame and
// the InputService takes them at the start of the next, exactly as it takes a
// window's or a replay's, so the pointer dispatcher and the joystick see a
// real touch.
#include <vector>

#include "platform/input/InputEvent.hpp"
#include "platform/input/InputSource.hpp"

namespace App {

class PilotInputSource final : public Platform::InputSource {
 public:
  void Plan(const Platform::InputEvent& event) { planned_.push_back(event); }
  void Poll(const Platform::World& world, std::vector<Platform::InputEvent>& out) override;

 private:
  std::vector<Platform::InputEvent> planned_;
};

}  // namespace App
