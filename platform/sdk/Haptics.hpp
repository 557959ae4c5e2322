#pragma once
// The haptics SDK the game's VibrationManager plays presets through.
// The current sink is process-wide and not owned here; with none set, a
// null sink plays nothing. Needs no set-up. Main thread only.
#include "platform/sdk/HapticPreset.hpp"

namespace Platform {

class HapticsSink;

class Haptics {
 public:
  // Not owned; nullptr goes back to the null sink.
  static void SetSink(HapticsSink* sink);
  // Never null: the null sink when none is set.
  static HapticsSink& Sink();

  static void Play(HapticPreset preset);
};

}  // namespace Platform
