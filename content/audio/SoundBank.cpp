#include "content/audio/SoundBank.hpp"

#include <string>
#include <vector>

#include "game/audio/SoundCue.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/SoundSynth.hpp"

namespace Content {

namespace {

namespace Synth = Platform::SoundSynth;
using Game::Audio::SoundCue;
using Platform::SoundSamples;

// Equal-tempered notes by name, the few the recipes use (Hz).
constexpr float C3 = 130.81f, F3 = 174.61f, G3 = 196.00f, A3 = 220.00f;
constexpr float C4 = 261.63f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f, B4 = 493.88f;
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f,
                G6 = 1568.0f;
constexpr float Eb4 = 311.13f;

SoundSamples BuildingBreaks() {
  // A crack of bright noise over a falling thud.
  SoundSamples s = Synth::NoiseBurst(0.6f, 0.002f, 0.45f, 1400, 101);
  Synth::MixInto(s, Synth::Sweep(0.45f, 150, 45, 0.004f, 0.35f), 0, 0.9f);
  Synth::Normalize(s, 1.0f);
  return s;
}

SoundSamples PieceCollected() {
  // A short rising pop.
  return Synth::Sweep(0.09f, 650, 1300, 0.002f, 0.07f);
}

SoundSamples BrickSold() {
  // A clack: a woody pluck with a tap of noise.
  SoundSamples s = Synth::Pluck(G3, 0.3f, 0.2f, 7);
  Synth::MixInto(s, Synth::NoiseBurst(0.05f, 0.001f, 0.03f, 3000, 8), 0, 0.5f);
  Synth::Normalize(s, 1.0f);
  return s;
}

SoundSamples BillCollected() {
  // A paper swish, then a little ring.
  SoundSamples s = Synth::NoiseBurst(0.12f, 0.01f, 0.08f, 5000, 21);
  Synth::MixInto(s, Synth::Pluck(E6, 0.3f, 0.7f, 22), 0.03f, 0.6f);
  Synth::Normalize(s, 1.0f);
  return s;
}

SoundSamples GoldArrives() {
  return Synth::Chord({C6, E6, G6}, 0.45f, 0.035f, 0.8f, 31);
}

SoundSamples UpgradeBought() {
  SoundSamples s = Synth::Sweep(0.3f, 300, 900, 0.01f, 0.25f);
  Synth::MixInto(s, Synth::Chord({C5, E5, G5, C6}, 0.6f, 0.05f, 0.6f, 41), 0.12f, 0.9f);
  Synth::Normalize(s, 1.0f);
  return s;
}

SoundSamples ButtonPress() {
  return Synth::Sweep(0.06f, 1100, 700, 0.001f, 0.05f);
}

SoundSamples ButtonDenied() {
  // Two low blips going down: "no".
  SoundSamples s = Synth::Sweep(0.09f, 240, 200, 0.003f, 0.08f);
  Synth::MixInto(s, Synth::Sweep(0.12f, 190, 150, 0.003f, 0.1f), 0.11f, 1.0f);
  Synth::Normalize(s, 1.0f);
  return s;
}

SoundSamples LevelCompleted() {
  // A bright major arpeggio up to the octave.
  return Synth::Chord({C5, E5, G5, C6, E6}, 1.4f, 0.09f, 0.6f, 51);
}

SoundSamples LevelFailed() {
  // A slow minor fall.
  return Synth::Chord({G4, Eb4, C4}, 1.3f, 0.18f, 0.3f, 61);
}

SoundSamples Wind() {
  return Synth::WindLoop(2.0f, 520, 71);
}

SoundSamples Music() {
  // Eight seconds at 90 beats a minute: C, Am, F, G, two seconds each, a
  // soft bass note and a rising arpeggio of eighths over each, wrapped so
  // the last notes ring into the first bar.
  struct Bar {
    float bass;
    std::vector<float> notes;
  };
  const Bar bars[] = {{C3, {C4, E4, G4, C5, G4, E4, G4, E4}},
                      {A3, {A3, C4, E4, A4, E4, C4, E4, C4}},
                      {F3, {F3, A3, C4, F4, C4, A3, C4, A3}},
                      {G3, {G3, B4 / 2, D5 / 2, G4, D5 / 2, B4 / 2, D5 / 2, B4 / 2}}};
  constexpr float kBar = 2.0f;
  constexpr float kEighth = kBar / 8;
  SoundSamples s;
  std::uint32_t seed = 81;
  for (int b = 0; b < 4; ++b) {
    const float at = kBar * static_cast<float>(b);
    Synth::MixInto(s, Synth::Pluck(bars[b].bass, 2.2f, 0.15f, seed++), at, 0.8f);
    for (size_t n = 0; n < bars[b].notes.size(); ++n) {
      Synth::MixInto(s, Synth::Pluck(bars[b].notes[n], 1.0f, 0.3f, seed++),
                     at + kEighth * static_cast<float>(n), 0.35f);
    }
  }
  Synth::WrapToLoop(s, 4 * kBar);
  Synth::Normalize(s, 1.0f);
  return s;
}

struct Recipe {
  SoundCue cue;
  SoundSamples (*make)();
};

constexpr Recipe kRecipes[] = {
    {SoundCue::BuildingBreaks, BuildingBreaks},
    {SoundCue::PieceCollected, PieceCollected},
    {SoundCue::BrickSold, BrickSold},
    {SoundCue::BillCollected, BillCollected},
    {SoundCue::GoldArrives, GoldArrives},
    {SoundCue::UpgradeBought, UpgradeBought},
    {SoundCue::ButtonPress, ButtonPress},
    {SoundCue::ButtonDenied, ButtonDenied},
    {SoundCue::LevelCompleted, LevelCompleted},
    {SoundCue::LevelFailed, LevelFailed},
    {SoundCue::Wind, Wind},
    {SoundCue::Music, Music},
};
static_assert(std::size(kRecipes) == Game::Audio::kSoundCueCount, "a recipe for every sound");

}  // namespace

void SoundBank::MakeInto(Platform::AudioService& audio) {
  for (const Recipe& recipe : kRecipes) {
    const std::string name(Game::Audio::NameOf(recipe.cue));
    if (audio.FindSound(name) == Platform::kNoSound) audio.AddSound(name, recipe.make());
  }
}

}  // namespace Content
