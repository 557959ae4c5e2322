#pragma once
// Where input comes from: the SDL window (SdlInputSource), a script or replay
// (ScriptedInputSource), or the autopilot. The InputService polls every source
// once per frame, at the start of the frame, and applies what they hand over
// in the order given.
#include <vector>

#include "platform/input/InputEvent.hpp"

namespace Platform {

class World;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that are due in the frame now beginning (the World's
  // frameCount and unscaled time are already this frame's).
  virtual void Poll(const World& world, std::vector<InputEvent>& out) = 0;
};

}  // namespace Platform
