#pragma once
// The steering joystick on the interface canvas's "JoystickLayer":
//
//   "Joystick"     VariableJoystick in Floating mode, its touch area the
//                  lower 55% of the screen (an invisible image that takes the
//                  pointer);
//     "Background" a translucent circle, 360 reference pixels across,
//                  shown under the thumb while it is down;
//       "Handle"   a brighter circle, 160 across, following the thumb.
//
// Floating, because that is what players of this kind of game expect: the
// thumb lands anywhere on the lower screen and the stick appears under it,
// so nobody has to aim for a fixed stick, and steering is relative to where
// the thumb came down. A background that trails the finger (Dynamic) buys
// nothing here: the tornado runs at full speed for any deflection, so only
// the direction matters.
#include "content/scene/InterfaceCanvas.hpp"

class VariableJoystick;

namespace Platform {
class World;
}

namespace Content {

class JoystickBuilder {
 public:
  // Fractions of the canvas height the touch area covers, from the bottom.
  static constexpr float kTouchAreaTop = 0.55f;
  static constexpr float kBackgroundSize = 360;
  static constexpr float kHandleSize = 160;

  static VariableJoystick& Build(Platform::World& world, const InterfaceCanvas& ui);
};

}  // namespace Content
