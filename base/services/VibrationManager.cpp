#include "base/services/VibrationManager.hpp"

#include "platform/sdk/Haptics.hpp"

namespace Vantorel::Managers {

using Platform::HapticPreset;
using Platform::Haptics;

void VibrationManager::TriggerSelection() {
  Haptics::Play(HapticPreset::Selection);
}
void VibrationManager::TriggerSuccess() {
  Haptics::Play(HapticPreset::Success);
}
void VibrationManager::TriggerWarning() {
  Haptics::Play(HapticPreset::Warning);
}
void VibrationManager::TriggerFailure() {
  Haptics::Play(HapticPreset::Failure);
}
void VibrationManager::TriggerRigidImpact() {
  Haptics::Play(HapticPreset::RigidImpact);
}
void VibrationManager::TriggerSoftImpact() {
  Haptics::Play(HapticPreset::SoftImpact);
}
void VibrationManager::TriggerLightImpact() {
  Haptics::Play(HapticPreset::LightImpact);
}
void VibrationManager::TriggerMediumImpact() {
  Haptics::Play(HapticPreset::MediumImpact);
}
void VibrationManager::TriggerHeavyImpact() {
  Haptics::Play(HapticPreset::HeavyImpact);
}

}  // namespace Vantorel::Managers
