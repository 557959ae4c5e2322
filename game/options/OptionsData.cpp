#include "game/options/OptionsData.hpp"

JoystickType OptionsData::Joystick() const {
  switch (JoystickMode) {
    case static_cast<std::int32_t>(JoystickType::Fixed):
      return JoystickType::Fixed;
    case static_cast<std::int32_t>(JoystickType::Dynamic):
      return JoystickType::Dynamic;
    default:
      return JoystickType::Floating;
  }
}
