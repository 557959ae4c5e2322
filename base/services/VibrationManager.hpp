#pragma once
// VibrationManager: one operation per haptic style, each playing the haptics
// SDK's preset of that name once and returning at once. Needs no set-up and
// raises no events; callers use its Instance() directly.
#include "framework/Manager.hpp"

namespace Vantorel::Managers {

class VibrationManager : public ManagerFramework::Manager<VibrationManager> {
 public:
  // The player's vibration switch: off, every Trigger plays nothing.
  bool vibrationOn = true;

  virtual void TriggerSelection();
  virtual void TriggerSuccess();
  virtual void TriggerWarning();
  virtual void TriggerFailure();
  virtual void TriggerRigidImpact();
  virtual void TriggerSoftImpact();
  // Menu buttons (play, continue, retry).
  virtual void TriggerLightImpact();
  // Upgrade buttons; a brick landing in the converter.
  virtual void TriggerMediumImpact();
  virtual void TriggerHeavyImpact();
};

}  // namespace Vantorel::Managers
