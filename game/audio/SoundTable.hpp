#pragma once
// SoundTable: how loud, how high and how often each sound plays; a designer
// retunes it in content/data/audio/sounds.json without a rebuild.
#include <array>

#include "game/audio/SoundCue.hpp"

namespace Game::Audio {

struct SoundEffect {
  // Voice volume, 0 to 1, before the effects (or music) and master gains.
  // Quiet by default: a dozen untuned sounds together still fit the mix.
  float volume = 0.15f;
  // Playback rate of the sound as made (1 as made, 2 an octave up).
  float pitch = 1.0f;
  // Each play is drawn up to this share higher or lower (0.1: +-10%), so a
  // sound heard many times in a row does not drone.
  float pitchSpread = 0.0f;
  // Seconds that must pass between two plays; cues in between are dropped.
  float minInterval = 0.0f;
  // Voices of this sound at once; more are dropped.
  int maxVoices = 2;
};

struct SoundTable {
  std::array<SoundEffect, kSoundCueCount> effects{};
  // The wind is loudest at this tornado speed (units a second) and silent
  // when the tornado stands.
  float windFullSpeed = 10.0f;
  // At full speed the wind plays this share higher than standing.
  float windSpeedPitch = 0.5f;
  // Each Width level lowers the wind by this share: a wider funnel roars
  // deeper.
  float windWidthPitch = 0.03f;

  SoundEffect& operator[](SoundCue cue) { return effects[static_cast<std::size_t>(cue)]; }
  const SoundEffect& operator[](SoundCue cue) const {
    return effects[static_cast<std::size_t>(cue)];
  }
};

}  // namespace Game::Audio
