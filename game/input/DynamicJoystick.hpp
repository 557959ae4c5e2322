#pragma once
// DynamicJoystick: a floating joystick whose background trails the finger
// once the input passes moveThreshold. It moves its handle and publishes
// nothing.
#include "game/input/Joystick.hpp"

class DynamicJoystick : public Joystick {
 public:
  float moveThreshold = 1;

  float MoveThreshold() const { return moveThreshold; }
  void SetMoveThreshold(float value);

  void Start() override;
  void PointerDown(Platform::PointerEvent& eventData) override;
  void PointerUp(Platform::PointerEvent& eventData) override;

 protected:
  void HandleInput(float magnitude, const Platform::Vector2& normalised,
                   const Platform::Vector2& radius, Platform::Camera* camera) override;
};
