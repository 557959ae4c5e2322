#include "platform/camera/CameraNoise.hpp"

#include <cmath>

namespace Platform {

namespace {

// Places in the noise field: each axis of each octave of each channel reads
// its own row, from its own phase, so the axes are independent and a shake
// is at full strength from its first frame. The values are only spread out.
constexpr float kRowStep = 7.31f;
constexpr float kChannelStep = 23.17f;

// Noise in [-1, 1]; Perlin is "about" [0, 1], so clamp to keep the bound.
float Signed(float x, float y) {
  return Math::Clamp01(Math::PerlinNoise(x, y)) * 2.0f - 1.0f;
}

Vector3 SumAmplitudes(const std::vector<NoiseProfile::Octave>& octaves) {
  Vector3 sum{0, 0, 0};
  for (const auto& o : octaves) sum += glm::abs(o.amplitude);
  return sum;
}

Vector3 Sample(const std::vector<NoiseProfile::Octave>& octaves, float time, float row0) {
  Vector3 out{0, 0, 0};
  float row = row0;
  for (const auto& o : octaves) {
    for (int axis = 0; axis < 3; ++axis) {
      out[axis] += o.amplitude[axis] * Signed(time * o.frequency[axis] + row, row);
      row += kRowStep;
    }
  }
  return out;
}

}  // namespace

Vector3 CameraNoise::MaxPositionOffset() const {
  return SumAmplitudes(profile_.position) * std::abs(amplitudeGain_);
}

Vector3 CameraNoise::MaxRotationOffset() const {
  return SumAmplitudes(profile_.rotation) * std::abs(amplitudeGain_);
}

void CameraNoise::Apply(CameraState& state, float deltaTime) {
  noiseTime_ += static_cast<double>(deltaTime) * frequencyGain_;
  // The field repeats every 256 units; wrapping keeps float precision.
  noiseTime_ = std::fmod(noiseTime_, 256.0);
  if (amplitudeGain_ == 0.0f) {
    positionOffset_ = rotationOffset_ = Vector3(0, 0, 0);
    return;
  }
  const float t = static_cast<float>(noiseTime_);
  const float row = static_cast<float>(creationSequence() % 97) * kChannelStep;
  positionOffset_ = Sample(profile_.position, t, row) * amplitudeGain_;
  rotationOffset_ = Sample(profile_.rotation, t, row + kChannelStep * 0.5f) * amplitudeGain_;
  state.position += state.rotation * positionOffset_;
  state.rotation = glm::normalize(state.rotation * Math::Euler(rotationOffset_));
}

}  // namespace Platform
