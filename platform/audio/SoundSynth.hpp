#pragma once
// SoundSynth: small routines that make sounds in code, so the game ships no
// recorded audio. Every routine is deterministic (noise comes from the seed
// given) and returns mono samples at SoundSamples::kDefaultRate, shaped by an
// attack-and-exponential-decay envelope so nothing starts or ends with a
// click. Frequencies are in Hz, times in seconds.
#include <cstdint>
#include <vector>

#include "platform/audio/SoundSamples.hpp"

namespace Platform::SoundSynth {

// White noise through a one-pole low-pass at `cutoff` Hz: a thud (low
// cutoff) or a crack (high cutoff).
SoundSamples NoiseBurst(float seconds, float attack, float decay, float cutoff, std::uint32_t seed);
// A sine whose frequency glides from `from` to `to` Hz (exponentially, as the
// ear hears a glide), with a little of its octave for brightness.
SoundSamples Sweep(float seconds, float from, float to, float attack, float decay);
// A plucked string (Karplus-Strong): `brightness` 0 to 1 keeps the highs.
SoundSamples Pluck(float frequency, float seconds, float brightness, std::uint32_t seed);
// Plucks of every frequency, each `stagger` seconds after the one before.
SoundSamples Chord(const std::vector<float>& frequencies, float seconds, float stagger,
                   float brightness, std::uint32_t seed);
// Band-limited noise whose brightness drifts slowly, wrapped so that its end
// runs into its start: a seamless loop of wind.
SoundSamples WindLoop(float seconds, float cutoff, std::uint32_t seed);

// `b` added into `a` from `at` seconds on, scaled by `gain`; `a` grows to fit.
void MixInto(SoundSamples& a, const SoundSamples& b, float at, float gain);
// Adds the samples past `seconds` onto the start and cuts there, so a
// phrase whose notes ring over its end loops without a jump.
void WrapToLoop(SoundSamples& sound, float seconds);
// Scales so the peak is `peak` (an all-silent sound stays silent).
void Normalize(SoundSamples& sound, float peak);

}  // namespace Platform::SoundSynth
