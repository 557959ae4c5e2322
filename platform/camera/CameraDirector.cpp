/*
 * Picks the live virtual camera each update and copies its pose and field of view onto the Camera
 * beside it, at once or through a blend. The target is computed anew on each update, so a blend
 * heads for where the virtual camera is now, from a start pose frozen at the switch.
 */
#include "platform/camera/CameraDirector.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraRegistry.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/World.hpp"

namespace Platform {

namespace {
float SmoothStep(float t) {
  t = Math::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

VirtualCamera* CameraDirector::FindLiveCamera() const {
  auto* registry = world().FindService<CameraRegistry>();
  if (!registry) return nullptr;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : registry->virtualCameras()) {
    // Between equal priorities the later enable stamp wins, whatever the list order.
    if (!best || v->priority() > best->priority() ||
        (v->priority() == best->priority() && v->enableStamp() > best->enableStamp())) {
      best = v;
    }
  }
  return best;
}

CameraState CameraDirector::CurrentPose() const {
  const Camera* camera = Get<Camera>();
  return {transform().position(), transform().rotation(), camera ? camera->fieldOfView() : 60.0f};
}

void CameraDirector::Apply(const CameraState& state) {
  transform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* camera = Get<Camera>()) camera->SetFieldOfView(state.fieldOfView);
}

void CameraDirector::UpdateCamera(float deltaTime) {
  VirtualCamera* live = FindLiveCamera();
  if (!live) {
    live_ = nullptr;
    return;
  }
  if (live != live_.Get()) {
    // Only the live camera is updated, so a newly live one is stale.
    live->InvalidatePreviousState();
    blendElapsed_ = 0.0f;
    // hadLive_ is never reset, so a virtual camera that appears after a gap with none blends in
    // from the resting pose.
    blendDuration_ = hadLive_ ? blendTime_ : 0.0f;
    blendFrom_ = CurrentPose();
    live_ = live;
    hadLive_ = true;
  }
  const CameraState& target = live->UpdateCameraState(deltaTime);
  if (!isBlending()) {
    Apply(target);
    return;
  }
  // Time advances first, so the switching update already moves: 0.25 s into a 1 s blend gives a
  // weight of 0.156.
  blendElapsed_ += deltaTime;
  Apply(CameraState::Lerp(blendFrom_, target, SmoothStep(blendElapsed_ / blendDuration_)));
}

void CameraDirector::LateUpdate() {
  UpdateCamera(world().time().deltaTime);
}

}  // namespace Platform
