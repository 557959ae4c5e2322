// The camera manager on a small rig of two virtual cameras: which camera is
// live, the offset that follows the upgrades, the shake countdown, and the
// executor steps it replaces with its own start and per-frame callbacks.
#include <gtest/gtest.h>

#include "game/camera/CameraManager.hpp"
#include "game/economy/DataManager.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using Game::Managers::DataManager;
using Platform::CameraNoise;
using Platform::Vector3;
using Platform::VirtualCamera;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the executor's hooks, none of which may run for the camera manager.
class WatchedCameraManager : public CameraManager {
 public:
  int listens = 0;
  int starts = 0;
  int updates = 0;

 protected:
  void MB_Listen(bool) override { ++listens; }
  void MB_Start() override { ++starts; }
  void MB_Update() override { ++updates; }
};

// Slot 0 ("Near") has noise and an offset extension, slot 1 ("Far") only
// noise.
struct CameraScene {
  CameraScene() {
    world.LoadFirstScene([&](Platform::World& w) {
      data = &w.CreateGameObject("DataManager").AddComponent<DataManager>();
      cameras = &w.CreateGameObject("CameraManager").AddComponent<WatchedCameraManager>();
      near = &VirtualCameraOn(w, "Near");
      near->gameObject().AddComponent<Platform::CameraOffset>().SetOffset({0, 5, -5});
      far = &VirtualCameraOn(w, "Far");
      cameras->cameras = {near, far};
      target = &w.CreateGameObject("Tornado").transform();
    });
    world.Step(kFrame);
  }
  static VirtualCamera& VirtualCameraOn(Platform::World& w, const char* name) {
    auto& object = w.CreateGameObject(name);
    object.AddComponent<CameraNoise>().SetAmplitudeGain(0);
    return object.AddComponent<VirtualCamera>();
  }
  float Gain(VirtualCamera* camera) const { return camera->noise()->amplitudeGain(); }
  void Upgrades(int power, int width) {
    data->PlayerData()->powerUpgradeLevel = power;
    data->PlayerData()->widthUpgradeLevel = width;
  }

  Platform::CapturingLogSink log;
  Platform::World world;
  DataManager* data = nullptr;
  WatchedCameraManager* cameras = nullptr;
  VirtualCamera* near = nullptr;
  VirtualCamera* far = nullptr;
  Platform::Transform* target = nullptr;
};

}  // namespace

TEST(CameraManagerTest, ItsOwnStartSelectsTheDefaultCameraAndTheExecutorStepsNeverRun) {
  CameraScene scene;
  EXPECT_EQ(scene.cameras->CurrentCamera().Get(), scene.near);
  EXPECT_TRUE(scene.near->enabled());
  EXPECT_FALSE(scene.far->enabled());
  EXPECT_NE(scene.data->PlayerData(), nullptr) << "the other managers did start";

  scene.cameras->Shake(1, 0.1f);  // something for its own update to count down
  scene.world.StepFrames(10, kFrame);
  EXPECT_EQ(scene.Gain(scene.near), 0.0f) << "its own update ran";
  // No Listen(true) (so no MB_Listen), no MB_Start, no MB_Update.
  EXPECT_EQ(scene.cameras->listens, 0);
  EXPECT_EQ(scene.cameras->starts, 0);
  EXPECT_EQ(scene.cameras->updates, 0);
}

TEST(CameraManagerTest, ChangeCameraEnablesExactlyTheSelectedSlotAndFocusAimsIt) {
  CameraScene scene;
  CameraManager::ChangeCamera(static_cast<CameraTypes>(1));
  EXPECT_FALSE(scene.near->enabled());
  EXPECT_TRUE(scene.far->enabled());
  EXPECT_EQ(scene.cameras->CurrentCamera().Get(), scene.far);

  scene.cameras->Focus(*scene.target);
  EXPECT_EQ(scene.far->follow().Get(), scene.target);
  EXPECT_EQ(scene.far->lookAt().Get(), scene.target);
  EXPECT_EQ(scene.near->follow().Get(), nullptr);

  // A slot without a camera: all off, the current camera stays.
  CameraManager::ChangeCamera(static_cast<CameraTypes>(5));
  EXPECT_EQ(scene.cameras->currentCameraType, static_cast<CameraTypes>(5));
  EXPECT_FALSE(scene.near->enabled());
  EXPECT_FALSE(scene.far->enabled());
  EXPECT_EQ(scene.cameras->CurrentCamera().Get(), scene.far);
}

TEST(CameraManagerTest, OffsetPullsBackTenPerPowerAndTwoAndAHalfPerWidth) {
  struct Case {
    int power, width;
    Vector3 offset;
  };
  const Case cases[] = {{0, 0, {0, 1, -24}}, {2, 3, {0, 1, -51.5f}}, {1, 0, {0, 1, -34}}};
  CameraScene scene;
  for (const Case& c : cases) {
    scene.Upgrades(c.power, c.width);
    scene.cameras->SetOffset();
    EXPECT_EQ(scene.near->offset()->offset(), c.offset) << "P" << c.power << " W" << c.width;
  }

  // A camera without the extension is left alone, and so is the other one.
  CameraManager::ChangeCamera(static_cast<CameraTypes>(1));
  scene.Upgrades(3, 3);
  scene.cameras->SetOffset();
  EXPECT_EQ(scene.far->offset(), nullptr);
  EXPECT_EQ(scene.near->offset()->offset(), cases[2].offset);
}

TEST(CameraManagerTest, AShakeHoldsItsGainAndDropsToStillOnTheFrameItsTimeIsUp) {
  // 0.4 s in frames: 24 of 1/60 s, or 2 of 0.2 s, whose countdown lands on 0 exactly.
  struct Case {
    float frame;
    int framesToStill;
  };
  for (const Case c : {Case{kFrame, 24}, Case{0.2f, 2}}) {
    CameraScene scene;
    scene.cameras->Shake(2, 0.4f);
    EXPECT_EQ(scene.log.Count(Platform::LogType::Info, "Camera shake"), 1);
    EXPECT_EQ(scene.cameras->lastShakedCam.Get(), scene.near->noise());
    for (int frame = 1; frame < c.framesToStill; ++frame) {
      scene.world.Step(c.frame);
      ASSERT_EQ(scene.Gain(scene.near), 2.0f) << "full strength, no fade; frame " << frame;
    }
    scene.world.Step(c.frame);
    EXPECT_EQ(scene.Gain(scene.near), 0.0f) << "frames of " << c.frame << " s";
  }

  // A new shake replaces a running one: its gain, its time.
  CameraScene scene;
  scene.cameras->Shake(1, 1.0f);
  scene.world.StepFrames(5, kFrame);
  scene.cameras->Shake(3, 0.1f);
  EXPECT_EQ(scene.Gain(scene.near), 3.0f);
  scene.world.StepFrames(12, kFrame);  // 0.2 s: long past 0.1 s, far from the old 1 s
  EXPECT_EQ(scene.Gain(scene.near), 0.0f);
}

TEST(CameraManagerTest, AShakeWithoutTimeIsNeverSwitchedOff) {
  for (float time : {0.0f, -1.0f}) {
    CameraScene scene;
    scene.cameras->Shake(2, time);
    scene.world.StepFrames(120, kFrame);
    EXPECT_EQ(scene.Gain(scene.near), 2.0f) << "time " << time;
  }
}

TEST(CameraManagerTest, OnlyTheCameraOfTheLastShakeIsStilledWhenItsTimeRunsOut) {
  CameraScene scene;
  scene.cameras->Shake(2, 0.4f);
  scene.cameras->SetCurrentCamera(scene.far);
  scene.cameras->Shake(3, 0.2f);
  CameraManager::ChangeCamera(CameraTypes::PlayerCamera);  // back to "Near" before it ends
  scene.world.StepFrames(60, kFrame);
  EXPECT_EQ(scene.Gain(scene.far), 0.0f);
  EXPECT_EQ(scene.Gain(scene.near), 2.0f) << "the first shake was replaced, not finished";
}
