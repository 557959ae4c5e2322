// The camera rig and the pools of the permanent scene with the shipped
// content: both managers from the first frame, the main camera posed by the
// player camera behind and above the tornado, and a brick still out when the
// next level is set up going back to its pool through the real level flow.
#include <gtest/gtest.h>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/economy/PooledObjects.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/ui/WorldText.hpp"

using Content::PermanentScene;
using Platform::GameObject;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

struct SceneRun {
  SceneRun() {
    world.LoadFirstScene([&](Platform::World& w) { PermanentScene::Build(w, content); });
    presentBeforeTheFirstFrame = CameraManager::Instance() && ObjectPoolManager::Instance();
    world.Step();
  }

  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  bool presentBeforeTheFirstFrame = false;
};

void ExpectNear(const Platform::Vector3& actual, const Platform::Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

}  // namespace

TEST(PermanentSceneRigTest, TheMainCameraShowsThePlayerCameraBehindAndAboveTheTornado) {
  SceneRun run;
  EXPECT_TRUE(run.presentBeforeTheFirstFrame);
  CameraManager& cameras = *CameraManager::Instance();
  ASSERT_EQ(cameras.cameras.size(), 1u);
  EXPECT_EQ(Platform::Camera::main(), cameras.mainCamera.Get());
  EXPECT_EQ(cameras.CurrentCamera(), cameras.cameras[0]);
  Platform::VirtualCamera& player = *cameras.CurrentCamera();
  ASSERT_NE(player.noise(), nullptr);
  ASSERT_NE(player.offset(), nullptr);
  EXPECT_EQ(player.noise()->amplitudeGain(), 0.0f) << "still until shaken";

  // What the player actor does when play starts.
  auto& tornado = run.world.CreateGameObject("Tornado").transform();
  tornado.SetPosition({3, 0, 5});
  CameraManager::ChangeCamera(CameraTypes::PlayerCamera);
  cameras.Focus(tornado);
  cameras.SetOffset();
  run.world.StepFrames(120);

  const Platform::Transform& shown = cameras.mainCamera->transform();
  ExpectNear(shown.position(),
             tornado.position() + shown.rotation() * Platform::Vector3(0, 1, -24));
  EXPECT_GT(shown.position().y, 10.0f) << "above";
  EXPECT_LT(shown.position().z, tornado.position().z - 10.0f) << "behind";
}

TEST(PermanentSceneRigTest, PooledObjectsComeFromTheContentTemplatesAndStraysReturnAtTheNextLevel) {
  SceneRun run;
  ObjectPoolManager& pools = *ObjectPoolManager::Instance();
  GameObject& brick = pools.GetBrick();
  EXPECT_EQ(brick.transform().parent()->gameObject().name(), "BrickPool");
  auto* renderer = brick.FindInChildren<Platform::MeshView>(true);
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(brick.Get<PooledObjects>(), nullptr);
  EXPECT_EQ(brick.Get<PooledObjects>()->_renderer.Get(), renderer);
  EXPECT_NE(brick.tag(), "BuildingPiece") << "the tornado must not collect it again";

  GameObject& text = pools.GetMoneyText();
  EXPECT_EQ(text.transform().parent()->gameObject().name(), "MoneyTextPool");
  ASSERT_NE(text.Get<Platform::WorldText>(), nullptr);
  EXPECT_EQ(text.Get<Platform::WorldText>()->text(), "+0$");
  EXPECT_EQ(text.Get<PooledObjects>(), nullptr);

  // The brick is in flight (detached) when the level is won and the next
  // one is set up.
  brick.transform().SetParent(nullptr);
  GameManager& game = *GameManager::Instance();
  game.GameStatus_Start();
  LevelManager::Instance()->Debug_LevelComplete();
  game.GameStatus_Restart(true, false);
  run.world.Step();

  EXPECT_FALSE(brick.IsActiveSelf());
  EXPECT_EQ(pools.BrickPool->HeldCount(), 1);
  EXPECT_TRUE(text.IsActiveSelf()) << "a text goes back to its own pool, by the player actor";
  EXPECT_EQ(pools.MoneyTextPool->HeldCount(), 0);
}
