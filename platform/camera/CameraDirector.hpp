#pragma once
// CameraDirector: on the main camera; each late update it puts its own camera at
// the pose (and field of view) of the live virtual camera.
//
// Runs after the other late updates (execution order 10000), so follow
// targets moved in late update are where they will be drawn. When the live
// virtual camera changes and blendTime > 0 the camera eases (smoothstep) from
// the pose it showed at the switch to the new virtual camera, over blendTime
// seconds of scaled time; a switch during a blend starts again from the pose
// on screen. The very first virtual camera is a cut. With no live virtual
// camera the camera stays where it is.
#include "platform/camera/CameraState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace Platform {

class VirtualCamera;

class CameraDirector final : public Component {
 public:
  static constexpr ExecutionOrder executionOrder{10000};

  // Seconds; 0 = cut between virtual cameras.
  float blendTime() const { return blendTime_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds; }

  // The live virtual camera of this World now (not only as of the last update).
  VirtualCamera* FindLiveCamera() const;
  // The virtual camera of the last update, or nullptr.
  VirtualCamera* activeVirtualCamera() const { return live_.Get(); }
  bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }

  // One update of deltaTime seconds; LateUpdate calls it with the frame's time.
  void UpdateCamera(float deltaTime);
  void LateUpdate() override;

 private:
  CameraState CurrentPose() const;
  void Apply(const CameraState& state);

  float blendTime_ = 0.0f;
  Ref<VirtualCamera> live_;
  bool hadLive_ = false;
  CameraState blendFrom_;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
};

}  // namespace Platform
