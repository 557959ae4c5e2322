/*
 * Creates the virtual camera that shows the whole city, switched off, and hands back the component
 * that holds a reference to it.
 */
#include "content/scene/OverviewBuilder.hpp"

#include "game/camera/CameraManager.hpp"
#include "game/camera/CityOverview.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace Content {

CityOverview& OverviewBuilder::Build(Platform::World& world) {
  // Under the camera rig it survives scene changes with the other cameras.
  CameraManager* manager = world.FindFirst<CameraManager>();
  Platform::GameObject& object =
      world.CreateGameObject(kObjectName, manager ? &manager->transform() : nullptr);
  // At the top of the hierarchy no parent carries it through a scene change, so it must be kept by
  // itself.
  if (!manager) world.KeepAcrossScenes(object);
  auto& camera = object.AddComponent<Platform::VirtualCamera>();
  camera.SetPriority(kPriority);
  // With no follow and a kept rotation, the view comes from the object's own transform.
  camera.placement().mode = Platform::FollowMode::None;
  camera.aim().mode = Platform::AimMode::KeepRotation;
  // Enabled at this priority, it would take the view from the play camera at once.
  camera.SetEnabled(false);
  auto& overview = object.AddComponent<CityOverview>();
  overview.camera = camera;
  return overview;
}

}  // namespace Content
