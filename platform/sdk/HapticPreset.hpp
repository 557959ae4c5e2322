#pragma once
// The haptic styles the game can ask for, after the usual phone feedback
// generators: selection ticks, notifications and impacts of five weights.
#include <string_view>

namespace Platform {

enum class HapticPreset {
  Selection,
  Success,
  Warning,
  Failure,
  RigidImpact,
  SoftImpact,
  LightImpact,
  MediumImpact,
  HeavyImpact,
};

// "Selection", "Success", ... "HeavyImpact".
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace Platform
