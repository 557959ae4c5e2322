#pragma once
// What plays a haptic preset: a controller rumble in the game (SdlHaptics),
// a recording sink in tests, nothing by default. A sink is owned by whoever
// made it; destroying the current sink uninstalls it.
#include "platform/sdk/HapticPreset.hpp"

namespace Platform {

class HapticsSink {
 public:
  HapticsSink() = default;
  virtual ~HapticsSink();
  HapticsSink(const HapticsSink&) = delete;
  HapticsSink& operator=(const HapticsSink&) = delete;

  // Starts the preset and returns at once.
  virtual void Play(HapticPreset preset) = 0;
};

}  // namespace Platform
