#include "content/scene/PermanentScene.hpp"

#include <cstddef>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/audio/SoundTableFile.hpp"
#include "content/scene/InterfaceCanvas.hpp"
#include "content/scene/JoystickBuilder.hpp"
#include "content/scene/MenuBuilder.hpp"
#include "content/templates/BrickTemplate.hpp"
#include "content/templates/MoneyTextTemplate.hpp"
#include "game/audio/GameSounds.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/economy/CurrencyManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraDirector.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/camera/Skybox.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/World.hpp"

namespace Content {

namespace {

template <class T>
T& Place(Platform::World& world, const char* name) {
  return world.CreateGameObject(name).AddComponent<T>();
}

// The player's view (the only camera slot so far): it looks down on the
// tornado at a fixed angle, the placement keeps the tornado in the middle of the
// screen and the offset extension (set by CameraManager from the upgrades)
// pulls the view back along the view direction, 24 units at the start.
constexpr float kPlayerCameraPitch = 45.0f;   // degrees below the horizon
constexpr float kPlayerCameraDamping = 0.3f;  // seconds to cover 99% of a move
const Platform::Vector3 kPlayerCameraStartOffset{0, 1, -24};

struct CameraSlot {
  CameraTypes type;
  const char* name;
};
// One virtual camera per CameraTypes value, in value order (the manager
// indexes its cameras by the value).
constexpr CameraSlot kCameraSlots[] = {{CameraTypes::PlayerCamera, "PlayerCamera"}};

Platform::VirtualCamera& PlaceVirtualCamera(Platform::World& world, const char* name,
                                            Platform::Transform& parent) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetEulerAngles({kPlayerCameraPitch, 0, 0});
  auto& camera = object.AddComponent<Platform::VirtualCamera>();
  camera.placement().mode = Platform::FollowMode::KeepDistance;
  camera.placement().cameraDistance = 0;
  camera.placement().damping = {kPlayerCameraDamping, kPlayerCameraDamping, kPlayerCameraDamping};
  camera.aim().mode = Platform::AimMode::KeepRotation;
  // Still until a shake turns the gain up.
  object.AddComponent<Platform::CameraNoise>().SetAmplitudeGain(0);
  object.AddComponent<Platform::CameraOffset>().SetOffset(kPlayerCameraStartOffset);
  return camera;
}

// The rendering camera and the virtual cameras sit under the manager's
// object, so they survive scene changes with it.
void PlaceCameras(Platform::World& world) {
  auto& manager = Place<CameraManager>(world, "CameraManager");
  Platform::Transform& rig = manager.transform();

  Platform::GameObject& main = world.CreateGameObject("Main Camera", &rig);
  main.SetTag(Platform::Camera::kMainCameraTag);
  manager.mainCamera = main.AddComponent<Platform::Camera>();
  main.AddComponent<Platform::CameraDirector>();
  main.AddComponent<Platform::Skybox>();  // the sky box a level may ask for

  manager.defaultCamera = CameraTypes::PlayerCamera;
  for (const CameraSlot& slot : kCameraSlots) {
    manager.cameras.resize(static_cast<std::size_t>(slot.type) + 1);
    manager.cameras[static_cast<std::size_t>(slot.type)] =
        PlaceVirtualCamera(world, slot.name, rig);
  }
}

// The pools' parents sit under the manager's object, so held objects
// survive scene changes with the pools.
void PlacePools(Platform::World& world) {
  auto& pools = Place<ObjectPoolManager>(world, "ObjectPoolManager");
  pools.brickPrefab = BrickTemplate::Make();
  pools.brickPoolParent = world.CreateGameObject("BrickPool", &pools.transform()).transform();
  pools.moneyTextPrefab = MoneyTextTemplate::Make();
  pools.moneyTextPoolParent =
      world.CreateGameObject("MoneyTextPool", &pools.transform()).transform();
}

}  // namespace

void PermanentScene::Build(Platform::World& world, const GameContent& content,
                           const Settings& settings) {
  auto& game = Place<Vantorel::Managers::GameManager>(world, "GameManager");
  game.showStartButton = settings.showStartButton;

  auto& levels = Place<Vantorel::Managers::LevelManager>(world, "LevelManager");
  content.levels.AssignTo(levels);

  auto& data = Place<Game::Managers::DataManager>(world, "DataManager");
  data.defaultCurrencyAmount = settings.defaultCurrencyAmount;

  Place<Game::Managers::SettingsManager>(world, "SettingsManager").gameSettings = content.settings;
  Place<Vantorel::Managers::AnalyticsManager>(world, "AnalyticsManager");
  Place<Vantorel::Managers::VibrationManager>(world, "VibrationManager");
  SoundBank::MakeInto(Platform::AudioService::Of(world));
  // Content put together in code (tests, tools) may leave the table out.
  Place<Game::Audio::GameSounds>(world, "GameSounds").table =
      content.sounds ? content.sounds
                     : std::make_shared<const Game::Audio::SoundTable>(SoundTableFile::Fallback());
  PlaceCameras(world);
  PlacePools(world);
  const InterfaceCanvas ui = InterfaceCanvas::Build(world);
  JoystickBuilder::Build(world, ui);
  MenuBuilder::Build(world, ui);

  if (settings.withCurrencyManager) {
    Place<Game::Managers::CurrencyManager>(world, "CurrencyManager").defaultCurrencyAmount =
        settings.defaultCurrencyAmount;
  }
}

}  // namespace Content
