#pragma once
// The desktop haptics sink: a rumble on the first attached SDL2 game
// controller, nothing when there is none (or it has no motors).
//
// It starts SDL's game-controller subsystem for its own lifetime (SDL counts
// the users of a subsystem, so this is safe next to the window's SDL_Init).
// Controllers plugged in later are found once SDL has seen the device event,
// that is after the window loop's next SDL_PollEvent; each Play() looks
// again when no controller is open. Install with Haptics::SetSink(&sink).
#include <cstdint>

#include "platform/sdk/HapticsSink.hpp"

struct _SDL_GameController;

namespace Platform {

class SdlHaptics final : public HapticsSink {
 public:
  // Motor strengths (0..65535) and length of the rumble for one preset.
  struct Rumble {
    std::uint16_t lowFrequency;
    std::uint16_t highFrequency;
    std::uint32_t durationMs;
  };

  SdlHaptics();
  ~SdlHaptics() override;

  void Play(HapticPreset preset) override;
  bool HasController();

  static Rumble RumbleFor(HapticPreset preset);

 private:
  // The open, still attached controller, opening the first one found.
  _SDL_GameController* Controller();

  _SDL_GameController* controller_ = nullptr;
  bool subsystemStarted_ = false;
};

}  // namespace Platform
