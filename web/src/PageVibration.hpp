#pragma once
// The page's haptics: each preset the game plays (through VibrationManager,
// so only while the player's vibration switch is on) becomes one
// navigator.vibrate call where the browser has it (a phone's); elsewhere it
// plays nothing. Browsers allow it only after the player touched the page,
// which the game's haptics always follow.
#include "platform/sdk/HapticsSink.hpp"

namespace App {

class PageVibration final : public Platform::HapticsSink {
 public:
  void Play(Platform::HapticPreset preset) override;

  // The preset as navigator.vibrate's pattern in milliseconds: `on`, then
  // (where `again` is not 0) `off` and `again`. Ticks and impacts are one
  // short pulse that grows with weight; notifications are longer, success
  // and warning two pulses.
  struct Pattern {
    int on = 0;
    int off = 0;
    int again = 0;
  };
  static Pattern PatternFor(Platform::HapticPreset preset);
};

}  // namespace App
