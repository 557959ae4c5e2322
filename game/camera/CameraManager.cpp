#include "game/camera/CameraManager.hpp"

#include <cstddef>
#include <string>

#include "game/economy/DataManager.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Time.hpp"

namespace {

// The scene is trusted to hold what the camera needs; a gap is a content
// error, reported as an exception the lifecycle logs rather than a crash.
template <class T>
T& Required(T* thing, const char* what) {
  if (!thing) {
    throw Platform::DeadReferenceError(std::string("CameraManager: ") + what +
                                       " is missing; add it to the permanent scene.");
  }
  return *thing;
}

}  // namespace

Platform::Ref<Platform::Camera> CameraManager::MainCamera() {
  return Required(Instance(), "the CameraManager").mainCamera;
}

void CameraManager::Start() {
  ChangeCamera(defaultCamera);
}

void CameraManager::Update() {
  if (shakeTimer <= 0) return;
  shakeTimer -= Platform::Time::deltaTime();
  // Straight to still, no fade: the shake is short enough not to need one.
  if (shakeTimer <= 0) lastShakedCam->SetAmplitudeGain(0);
}

void CameraManager::ChangeCamera(CameraTypes cam) {
  CameraManager& self = Required(Instance(), "the CameraManager");
  self.currentCameraType = cam;
  const auto selected = static_cast<std::size_t>(cam);
  for (std::size_t i = 0; i < self.cameras.size(); ++i) {
    Platform::VirtualCamera& camera = *self.cameras[i];
    camera.SetEnabled(i == selected);
    if (i == selected) self.currentCamera_ = self.cameras[i];
  }
}

void CameraManager::Focus(Platform::Ref<Platform::Transform> transform) {
  currentCamera_->SetFollow(transform);
  currentCamera_->SetLookAt(transform);
}

void CameraManager::Shake(float intensity, float time) {
  Platform::Debug::Log("Camera shake");
  lastShakedCam = currentCamera_->noise();
  lastShakedCam->SetAmplitudeGain(intensity);
  shakeTimer = time;
}

void CameraManager::SetOffset() {
  const ::PlayerData& player =
      Required(Required(Game::Managers::DataManager::Instance(), "the DataManager").PlayerData(),
               "the player record (DataManager has not started)");
  const auto power = static_cast<float>(player.powerUpgradeLevel);
  const auto width = static_cast<float>(player.widthUpgradeLevel);
  Platform::CameraOffset* extension = currentCamera_->offset();
  if (!extension) return;
  // Camera axes: up lifts the view, back pulls it away from the tornado.
  const Platform::Vector3 up(0, 1, 0);
  const Platform::Vector3 back(0, 0, -1);
  extension->SetOffset(up + back * 24.0f + back * 10.0f * power + back * 2.5f * width);
}
