#pragma once
// FloatingJoystick: hidden until a touch begins, then shown under the
// finger; hidden again at release. It moves its handle and publishes nothing.
#include "game/input/Joystick.hpp"

class FloatingJoystick : public Joystick {
 public:
  void Start() override;
  void PointerDown(Platform::PointerEvent& eventData) override;
  void PointerUp(Platform::PointerEvent& eventData) override;
};
