#pragma once
// SoundBank: the game's sounds, made in code at start-up (no recorded audio
// ships with the game) and handed to the World's AudioService under the
// names of SoundCue. Each recipe is a few lines of SoundSynth; together they
// take a few milliseconds.
namespace Platform {
class AudioService;
}

namespace Content {

struct SoundBank {
  // Makes every sound of SoundCue into `audio` (a sound made already stays).
  static void MakeInto(Platform::AudioService& audio);
};

}  // namespace Content
