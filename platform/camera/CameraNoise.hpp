#pragma once
// CameraNoise: the noise channel of a virtual camera (the shake).
//
// On the virtual camera's object. Each update of the virtual camera advances
// the noise time by deltaTime x frequencyGain and adds the profile's noise,
// scaled by amplitudeGain, to the camera's output pose in its own axes. The
// virtual camera's transform never sees the noise, so a shake leaves no drift
// behind. amplitudeGain 0 is exactly still; a disabled channel adds nothing.
// Each channel reads the noise field at its own place (from its creation
// order), so two cameras do not shake in step, and a run is reproducible.
#include "platform/camera/CameraState.hpp"
#include "platform/camera/NoiseProfile.hpp"
#include "platform/core/Component.hpp"

namespace Platform {

class CameraNoise final : public Component {
 public:
  float amplitudeGain() const { return amplitudeGain_; }
  void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
  float frequencyGain() const { return frequencyGain_; }
  void SetFrequencyGain(float gain) { frequencyGain_ = gain; }
  const NoiseProfile& profile() const { return profile_; }
  void SetProfile(NoiseProfile profile) { profile_ = std::move(profile); }

  // The largest offset per axis at the current gain (world units, degrees).
  Vector3 MaxPositionOffset() const;
  Vector3 MaxRotationOffset() const;
  // The offsets the last Apply added, in the camera's axes.
  const Vector3& positionOffset() const { return positionOffset_; }
  const Vector3& rotationOffset() const { return rotationOffset_; }

  // Called by the virtual camera once per update, after placement and aim.
  void Apply(CameraState& state, float deltaTime);

 private:
  float amplitudeGain_ = 1.0f;
  float frequencyGain_ = 1.0f;
  NoiseProfile profile_ = NoiseProfile::Shake6D();
  double noiseTime_ = 0;
  Vector3 positionOffset_{0, 0, 0};
  Vector3 rotationOffset_{0, 0, 0};
};

}  // namespace Platform
