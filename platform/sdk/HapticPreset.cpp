/*
 * Turns a preset into its enumerator's spelling; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "platform/sdk/HapticPreset.hpp"

namespace Platform {

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "Selection";
    case HapticPreset::Success:
      return "Success";
    case HapticPreset::Warning:
      return "Warning";
    case HapticPreset::Failure:
      return "Failure";
    case HapticPreset::RigidImpact:
      return "RigidImpact";
    case HapticPreset::SoftImpact:
      return "SoftImpact";
    case HapticPreset::LightImpact:
      return "LightImpact";
    case HapticPreset::MediumImpact:
      return "MediumImpact";
    case HapticPreset::HeavyImpact:
      return "HeavyImpact";
  }
  // Reached only by a value outside the enumerators (0 to 8): a cast 9 matches no case and yields
  // "Selection".
  return "Selection";
}

}  // namespace Platform
