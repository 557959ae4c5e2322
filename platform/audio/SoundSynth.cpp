#include "platform/audio/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::SoundSynth {

namespace {

constexpr int kRate = SoundSamples::kDefaultRate;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A small, fast generator of its own: sounds never draw from the game's
// random numbers, so making them changes no run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

size_t Count(float seconds) {
  return static_cast<size_t>(std::max(0.0f, seconds) * kRate);
}

// Rises linearly over `attack`, then falls by 60 dB over `decay`.
float Envelope(float t, float attack, float decay) {
  if (attack > 0 && t < attack) return t / attack;
  const float after = t - std::max(attack, 0.0f);
  return decay > 0 ? std::exp(-6.9f * after / decay) : 1.0f;
}

// The coefficient of a one-pole low-pass at `cutoff` Hz.
float LowPass(float cutoff) {
  return 1.0f - std::exp(-kTwoPi * std::max(cutoff, 1.0f) / kRate);
}

// A short fade at the very end, so a decay cut off by the length ends at 0.
void FadeOut(SoundSamples& sound, float seconds) {
  const size_t n = std::min(sound.samples.size(), Count(seconds));
  for (size_t i = 0; i < n; ++i)
    sound.samples[sound.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace

SoundSamples NoiseBurst(float seconds, float attack, float decay, float cutoff,
                        std::uint32_t seed) {
  SoundSamples out;
  out.samples.resize(Count(seconds));
  Noise noise(seed);
  const float a = LowPass(cutoff);
  float low = 0;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    low += a * (noise.Next() - low);
    out.samples[i] = low * Envelope(static_cast<float>(i) / kRate, attack, decay);
  }
  FadeOut(out, 0.005f);
  Normalize(out, 1.0f);
  return out;
}

SoundSamples Sweep(float seconds, float from, float to, float attack, float decay) {
  SoundSamples out;
  out.samples.resize(Count(seconds));
  const float ratio = std::log(std::max(to, 1.0f) / std::max(from, 1.0f));
  double phase = 0;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = std::max(from, 1.0f) * std::exp(ratio * t / std::max(seconds, 1e-3f));
    phase += static_cast<double>(f) / kRate;
    const auto p = static_cast<float>(phase - std::floor(phase));
    const float tone = std::sin(kTwoPi * p) + 0.25f * std::sin(2.0f * kTwoPi * p);
    out.samples[i] = tone * Envelope(t, attack, decay);
  }
  FadeOut(out, 0.005f);
  Normalize(out, 1.0f);
  return out;
}

SoundSamples Pluck(float frequency, float seconds, float brightness, std::uint32_t seed) {
  SoundSamples out;
  out.samples.resize(Count(seconds));
  const size_t period =
      std::max<size_t>(2, static_cast<size_t>(kRate / std::max(frequency, 20.0f)));
  std::vector<float> line(period);
  Noise noise(seed);
  for (float& s : line) s = noise.Next();
  // Averaging neighbours damps the highs each round trip; less averaging
  // (brightness near 1) keeps the string bright.
  const float keep = std::clamp(brightness, 0.0f, 1.0f) * 0.5f;
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const size_t at = i % period;
    const float next = line[(at + 1) % period];
    const float s = line[at];
    out.samples[i] = s;
    line[at] = 0.996f * ((0.5f + keep) * s + (0.5f - keep) * next);
  }
  // A soft start: the first milliseconds of a raw pluck are a click.
  const size_t attack = std::min(out.samples.size(), Count(0.003f));
  for (size_t i = 0; i < attack; ++i) out.samples[i] *= static_cast<float>(i) / attack;
  FadeOut(out, 0.02f);
  Normalize(out, 1.0f);
  return out;
}

SoundSamples Chord(const std::vector<float>& frequencies, float seconds, float stagger,
                   float brightness, std::uint32_t seed) {
  SoundSamples out;
  out.samples.resize(Count(seconds));
  float at = 0;
  for (float f : frequencies) {
    MixInto(out, Pluck(f, std::max(0.05f, seconds - at), brightness, seed++), at, 1.0f);
    at += stagger;
  }
  out.samples.resize(Count(seconds));
  Normalize(out, 1.0f);
  return out;
}

SoundSamples WindLoop(float seconds, float cutoff, std::uint32_t seed) {
  const size_t n = Count(seconds);
  SoundSamples out;
  out.samples.resize(n);
  Noise noise(seed);
  // Two low-passes in a row give a darker, rounder roar; the cutoff sways
  // with a slow sine that completes whole turns over the loop.
  float a1 = 0, a2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float sway =
        1.0f + 0.45f * std::sin(kTwoPi * 2.0f * t) + 0.2f * std::sin(kTwoPi * 5.0f * t);
    const float a = LowPass(cutoff * sway);
    a1 += a * (noise.Next() - a1);
    a2 += a * (a1 - a2);
    out.samples[i] = a2;
  }
  // Crossfade the last 10% into the first 10%, then drop it: the loop point
  // is no jump.
  const size_t fade = n / 10;
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    out.samples[i] = out.samples[i] * w + out.samples[n - fade + i] * (1.0f - w);
  }
  out.samples.resize(n - fade);
  Normalize(out, 1.0f);
  return out;
}

void MixInto(SoundSamples& a, const SoundSamples& b, float at, float gain) {
  const size_t start = Count(at);
  if (a.samples.size() < start + b.samples.size()) a.samples.resize(start + b.samples.size());
  for (size_t i = 0; i < b.samples.size(); ++i) a.samples[start + i] += gain * b.samples[i];
}

void WrapToLoop(SoundSamples& sound, float seconds) {
  const size_t n = Count(seconds);
  if (n == 0) return;
  if (sound.samples.size() < n) sound.samples.resize(n);
  for (size_t i = n; i < sound.samples.size(); ++i) sound.samples[i % n] += sound.samples[i];
  sound.samples.resize(n);
}

void Normalize(SoundSamples& sound, float peak) {
  const float now = sound.Peak();
  if (now <= 0 || !std::isfinite(now)) return;
  const float scale = peak / now;
  for (float& s : sound.samples) s *= scale;
}

}  // namespace Platform::SoundSynth
