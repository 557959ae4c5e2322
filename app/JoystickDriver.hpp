#pragma once
// Steers through the on-screen joystick as a thumb would: the first steer
// presses at the thumb's home on the lower screen (where the floating stick
// appears), later steers drag the thumb to home + direction x reach, and
// Release lifts it. Directions are on the screen (x right, y up); the
// joystick turns screen up into world forward.
//
// Nothing here touches the game: the events go through the input source to
// the pointer dispatcher and from there to whichever joystick is under the
// thumb.
#include "app/PilotInputSource.hpp"
#include "platform/core/Math.hpp"

namespace App {

class JoystickDriver {
 public:
  // The thumb's home as fractions of the screen, inside the joystick's
  // touch area, and its reach in screen pixels per 1080 pixels of width.
  static constexpr float kHomeX = 0.5f;
  static constexpr float kHomeY = 0.25f;
  static constexpr float kReach = 120.0f;
  // Directions closer than this (radians) to the last one are not re-sent.
  static constexpr float kSteadyAngle = 0.02f;

  explicit JoystickDriver(PilotInputSource& source) : source_(&source) {}

  // A zero direction lifts the thumb.
  void Steer(const Platform::Vector2& direction);
  void Release();
  bool pressed() const { return pressed_; }

 private:
  Platform::Vector2 Home() const;
  float Reach() const;

  PilotInputSource* source_;
  bool pressed_ = false;
  Platform::Vector2 last_{0, 0};
};

}  // namespace App
