#pragma once
// The audio service's small types: which gain a voice answers to, how a voice
// is played, and the handles of sounds and voices.
#include <cstdint>
#include <optional>

#include "platform/core/Math.hpp"

namespace Platform {

// Effects and music have their own gain under the master gain, so a player
// can keep the effects and switch the music off.
enum class AudioChannel : std::uint8_t { Effects, Music };

// A sound made once with AudioService::AddSound; 0 is no sound.
using SoundId = std::uint32_t;
constexpr SoundId kNoSound = 0;

// One playing instance of a sound. The generation tells a voice that has
// ended (and whose slot plays something else now) from the live one, so a
// stale handle is inert: changing or stopping it does nothing.
struct Voice {
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  std::uint32_t slot = kNoSlot;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != kNoSlot; }
};

struct PlaySettings {
  // Linear gain of this voice before the channel and master gains, 0 to 1.
  float volume = 1;
  // Playback rate: 2 is an octave up and half as long. 0.25 to 4.
  float pitch = 1;
  // A place in the world; none: played at the listener (interface sounds).
  std::optional<Vector3> position;
  // Plays until stopped (the music, the tornado's wind).
  bool loop = false;
  AudioChannel channel = AudioChannel::Effects;
};

}  // namespace Platform
