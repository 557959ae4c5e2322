#pragma once
// OptionsData: the player's switches from the settings panel, persisted as
//   "__ENTITY(OptionsData)#default" =
//       {"SoundOn":true,"MusicOn":true,"VibrationOn":true,"JoystickMode":1}
// JoystickMode is a JoystickType value (0 fixed, 1 floating, 2 dynamic); a
// stored value outside them reads as floating. A new player has everything on
// and the floating joystick.
#include <cstdint>

#include "framework/Entity.hpp"
#include "game/input/JoystickType.hpp"
#include "platform/storage/JsonFields.hpp"

class OptionsData : public Vantorel::ManagerFramework::Entity<OptionsData> {
 public:
  bool SoundOn = true;
  bool MusicOn = true;
  bool VibrationOn = true;
  std::int32_t JoystickMode = static_cast<std::int32_t>(JoystickType::Floating);

  CYCLONE_JSON_FIELDS(OptionsData, SoundOn, MusicOn, VibrationOn, JoystickMode)

  // JoystickMode as a type; anything stored outside the three is floating.
  JoystickType Joystick() const;

 protected:
  bool Init() override { return true; }
};

// Compiled once, in OptionsData.cpp.
extern template class Vantorel::ManagerFramework::Entity<OptionsData>;
