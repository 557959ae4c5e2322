#pragma once
// VirtualCamera: one way of looking at the game (a shot). The CameraDirector on
// the main camera puts the real camera where the live virtual camera says.
//
// Live is the enabled virtual camera (on an active object) with the highest
// priority; among equals the one enabled most recently. Only the live one is
// updated, by the director in its late update: the placement moves the virtual
// camera's transform after its follow target, the aim turns it, then the
// extensions on the same object (CameraOffset, CameraNoise) shift the output
// state without touching the transform. A virtual camera that has just become
// live (or was re-enabled) places itself at once, without damping.
#include <cstdint>

#include "platform/camera/CameraAim.hpp"
#include "platform/camera/CameraFollow.hpp"
#include "platform/camera/CameraState.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

namespace Platform {

class CameraNoise;
class CameraOffset;

class VirtualCamera : public Component {
 public:
  int priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // Targets may be none or die; a missing target skips its stage.
  const Ref<Transform>& follow() const { return follow_; }
  void SetFollow(Ref<Transform> target) { follow_ = target; }
  const Ref<Transform>& lookAt() const { return lookAt_; }
  void SetLookAt(Ref<Transform> target) { lookAt_ = target; }

  CameraFollow& placement() { return placement_; }
  const CameraFollow& placement() const { return placement_; }
  CameraAim& aim() { return aim_; }
  const CameraAim& aim() const { return aim_; }

  // The lens the real camera takes while this one is live (vertical, degrees).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

  // The extensions on this object, or nullptr.
  CameraNoise* noise() const;
  CameraOffset* offset() const;

  // The state of the last update.
  const CameraState& state() const { return state_; }
  // The stamp of the last enable (larger = more recent); 0 while disabled.
  uint64_t enableStamp() const { return enableStamp_; }

  // The next update places the camera without damping.
  void InvalidatePreviousState() { previousStateValid_ = false; }
  // Runs the pipeline for a frame of deltaTime seconds; called by the director.
  const CameraState& UpdateCameraState(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 Place(const Vector3& current, const Quaternion& rotation, float deltaTime) const;
  Quaternion Aim(const Vector3& position, const Quaternion& current, float deltaTime) const;

  int priority_ = 10;
  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  CameraFollow placement_;
  CameraAim aim_;
  float fieldOfView_ = 60.0f;
  CameraState state_;
  uint64_t enableStamp_ = 0;
  bool previousStateValid_ = false;
};

}  // namespace Platform
