#pragma once
// FixedJoystick: the base joystick as it is, standing where the layout puts
// it. It moves its handle and publishes nothing.
#include "game/input/Joystick.hpp"

class FixedJoystick : public Joystick {};
