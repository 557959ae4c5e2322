/*
 * Passes each trigger to the haptics SDK through one shared helper that tests the player's switch.
 * The switch is read at the moment of the call, so a change takes effect from the next trigger,
 * and a trigger that arrives while it is off is dropped, not kept for later.
 */
#include "base/services/VibrationManager.hpp"

#include "platform/sdk/Haptics.hpp"

namespace Vantorel::Managers {

using Platform::HapticPreset;

namespace {
// Plays the preset unless the player switched vibration off.
void PlayIf(bool vibrationOn, HapticPreset preset) {
  if (vibrationOn) Platform::Haptics::Play(preset);
}
}  // namespace

// The switch is tested inside the file-local helper, so an override of a trigger has to check
// vibrationOn itself.
void VibrationManager::TriggerSelection() {
  PlayIf(vibrationOn, HapticPreset::Selection);
}
void VibrationManager::TriggerSuccess() {
  PlayIf(vibrationOn, HapticPreset::Success);
}
void VibrationManager::TriggerWarning() {
  PlayIf(vibrationOn, HapticPreset::Warning);
}
void VibrationManager::TriggerFailure() {
  PlayIf(vibrationOn, HapticPreset::Failure);
}
void VibrationManager::TriggerRigidImpact() {
  PlayIf(vibrationOn, HapticPreset::RigidImpact);
}
void VibrationManager::TriggerSoftImpact() {
  PlayIf(vibrationOn, HapticPreset::SoftImpact);
}
void VibrationManager::TriggerLightImpact() {
  PlayIf(vibrationOn, HapticPreset::LightImpact);
}
void VibrationManager::TriggerMediumImpact() {
  PlayIf(vibrationOn, HapticPreset::MediumImpact);
}
void VibrationManager::TriggerHeavyImpact() {
  PlayIf(vibrationOn, HapticPreset::HeavyImpact);
}

}  // namespace Vantorel::Managers
