#pragma once
// VariableJoystick: the steering joystick. It adds three placement modes
// (JoystickType) to the base arithmetic and is the one joystick that tells
// the game where to go: every drag step, and the drag step of a press,
// pushes "SetJoystickData" [0] vertical, [1] horizontal on the LevelManager
// bus, and a release pushes [0] 0, [1] 0.
//
// The direction sent is the unit vector of the raw (axis-restricted) input,
// or zero only for a touch exactly on the centre: dead zone, rim clamp and
// snapping shape the handle and the axis values, never the steering, so the
// tornado runs at full speed whenever a finger is down off the centre.
#include "game/input/Joystick.hpp"
#include "game/input/JoystickType.hpp"

class VariableJoystick : public Joystick {
 public:
  // Dynamic mode: the input length past which the background follows.
  float moveThreshold = 1;
  JoystickType joystickType = JoystickType::Fixed;
  // The background's anchored position in the layout, captured at set-up;
  // Fixed mode puts it back there.
  Platform::Vector2 fixedPosition{0, 0};

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float value);
  // Switches the placement mode at any time.
  void SetMode(JoystickType type);

  void Start() override;
  void PointerDown(Platform::PointerEvent& eventData) override;
  void PointerUp(Platform::PointerEvent& eventData) override;

 protected:
  void HandleInput(float magnitude, const Platform::Vector2& normalised,
                   const Platform::Vector2& radius, Platform::Camera* camera) override;

 private:
  void ShowBackground(bool shown);
};
