#include "game/options/OptionsData.hpp"

#include "framework/EntityDefinitions.hpp"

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

// The one instantiation of the record's registry and JSON code.
template class Vantorel::ManagerFramework::Entity<OptionsData>;
