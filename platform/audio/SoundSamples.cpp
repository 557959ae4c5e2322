/*
 * Finds a sound's peak; fmax skips NaN samples, but infinity comes through.
 */
#include "platform/audio/SoundSamples.hpp"

#include <cmath>

namespace Platform {

float SoundSamples::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::fmax(peak, std::fabs(s));
  return peak;
}

}  // namespace Platform
