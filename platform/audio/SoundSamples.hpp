#pragma once
// SoundSamples: one mono sound as samples from -1 to 1 at `sampleRate`
// samples a second, the form every sound takes before the audio service
// makes it playable (made in code by SoundSynth, or read from a file).
#include <vector>

namespace Platform {

struct SoundSamples {
  static constexpr int kDefaultRate = 44100;

  int sampleRate = kDefaultRate;
  std::vector<float> samples;

  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
  // The largest magnitude of any sample (0 for an empty sound).
  float Peak() const;
};

}  // namespace Platform
