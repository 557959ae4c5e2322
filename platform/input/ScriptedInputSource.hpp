#pragma once
// Plays an InputScript into the game: each frame, every event whose time has
// come (see InputScript for the clocks) is handed to the InputService, in
// script order. Used by tests, the autopilot and replays.
//
// When both the script's screen size and a target screen size are known and
// differ, positions are scaled from the one to the other, so a replay taken in
// a 540 x 960 window plays the same taps in a 1080 x 1920 one.
#include "platform/input/InputScript.hpp"
#include "platform/input/InputSource.hpp"

namespace Platform {

class ScriptedInputSource final : public InputSource {
 public:
  explicit ScriptedInputSource(InputScript script) : script_(std::move(script)) {}

  void Poll(const World& world, std::vector<InputEvent>& out) override;

  // The screen size in pixels the positions are played on; (0, 0) plays them
  // as written.
  void SetTargetScreenSize(Vector2 pixels) { target_ = pixels; }
  const InputScript& script() const { return script_; }
  // Every event has been handed over.
  bool finished() const { return next_ >= script_.size(); }

 private:
  InputScript script_;
  size_t next_ = 0;
  Vector2 target_{0, 0};
};

}  // namespace Platform
