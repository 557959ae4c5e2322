#pragma once
// CameraManager: owns the game's view. The scene has one rendering camera
// (with the director that poses it) and one virtual camera per CameraTypes
// value; the manager keeps exactly one of them enabled, points it at the
// tornado, pulls it back as the tornado grows with its Power and Width
// upgrades and shakes it on demand (a bump into a building too strong to
// break).
//
// It takes the platform's start and per-frame callbacks itself (Start and
// Update below), so the executor's steps never run for it: no _Start, hence
// no Listen(true) (it follows no scene changes and subscribes to nothing),
// no MB_Start, no MB_Update. It subscribes to no event and publishes none.
//
// The scene must give a virtual camera at every selectable index, a noise
// channel on every camera that is shaken, and a current camera before Focus,
// Shake or SetOffset are used; none of that is checked (a dead reference
// throws DeadReferenceError, which the lifecycle logs). The offset
// extension is optional.
#include <vector>

#include "framework/Manager.hpp"
#include "game/camera/CameraTypes.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

class CameraManager : public Vantorel::ManagerFramework::Manager<CameraManager> {
 public:
  // The rendering camera; scene content.
  Platform::Ref<Platform::Camera> mainCamera;
  // The slot selected at start.
  CameraTypes defaultCamera = CameraTypes::PlayerCamera;
  // One virtual camera per CameraTypes value, indexed by the value.
  std::vector<Platform::Ref<Platform::VirtualCamera>> cameras;
  // The slot selected last.
  CameraTypes currentCameraType = CameraTypes::PlayerCamera;
  // Seconds of shake left (scaled time); the shake stops on the frame that
  // takes it to 0 or below. A shake of time <= 0 is never stopped.
  float shakeTimer = 0;
  // The noise channel the last shake turned up; none before the first shake.
  Platform::Ref<Platform::CameraNoise> lastShakedCam;

  // mainCamera of the current instance (nothing in the game reads it).
  static Platform::Ref<Platform::Camera> MainCamera();

  // The enabled virtual camera; none until the first selection.
  const Platform::Ref<Platform::VirtualCamera>& CurrentCamera() const { return currentCamera_; }
  void SetCurrentCamera(Platform::Ref<Platform::VirtualCamera> camera) { currentCamera_ = camera; }

  // Selects slot `cam` on the current instance: camera i is enabled exactly
  // when i == cam and becomes CurrentCamera. A slot without a camera leaves
  // every camera disabled and CurrentCamera as it was.
  static void ChangeCamera(CameraTypes cam);
  // Follow and look-at targets of CurrentCamera.
  void Focus(Platform::Ref<Platform::Transform> transform);
  // Noise amplitude gain `intensity` on CurrentCamera for `time` seconds; a
  // new shake replaces a running one (timer and gain).
  void Shake(float intensity, float time);
  // CurrentCamera's offset from the upgrade levels: (0, 1, -(24 + 10 P + 2.5 W))
  // in camera axes, P and W the Power and Width levels. A camera without an
  // offset extension keeps its offset.
  void SetOffset();

  // Taken from the executor (see above).
  void Start() override;
  void Update() override;

 private:
  Platform::Ref<Platform::VirtualCamera> currentCamera_;
};
