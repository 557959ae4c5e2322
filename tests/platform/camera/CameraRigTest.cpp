// The virtual camera rig as the game uses it: a director on the main camera that
// shows the live virtual camera, a placement that keeps a fixed view angle on the
// tornado, an offset extension that pulls the view back in the camera's own
// axes, and a noise channel for the shake.
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Camera.hpp"
#include "platform/camera/CameraDirector.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/camera/VirtualCamera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) {
  EXPECT_LE(Math::Angle(a, b), degrees);
}

class CameraRigTest : public ::testing::Test {
 protected:
  CameraRigTest() {
    GameObject& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    camera = &cam.AddComponent<Camera>();
    director = &cam.AddComponent<CameraDirector>();
    tornado = &world.CreateGameObject("tornado").transform();
  }

  // A rigid (undamped) fixed-offset camera looking down at 45 degrees from above and
  // behind the target: the game's player camera.
  VirtualCamera& MakeVirtualCamera(const char* name, Vector3 followOffset = {0, 10, -10}) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetEulerAngles({45, 0, 0});
    VirtualCamera& v = go.AddComponent<VirtualCamera>();
    v.placement().followOffset = followOffset;
    v.placement().damping = {0, 0, 0};
    v.SetFollow(tornado);
    v.SetLookAt(tornado);
    return v;
  }

  Vector3 CameraPosition() const { return camera->transform().position(); }
  Quaternion CameraRotation() const { return camera->transform().rotation(); }

  World world;
  Camera* camera = nullptr;
  CameraDirector* director = nullptr;
  Transform* tornado = nullptr;
};

TEST_F(CameraRigTest, FollowModesKeepTheViewAngleAndTheTargetCentredWhileItMoves) {
  struct Case {
    const char* name;
    FollowMode mode;
    OffsetAxes offsetAxes;
  };
  const Case cases[] = {
      {"fixed offset, world axes", FollowMode::FixedOffset, OffsetAxes::World},
      {"keep distance", FollowMode::KeepDistance, OffsetAxes::World},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tornado->SetPositionAndRotation({0, 0, 0}, Math::Identity());
    VirtualCamera& v = MakeVirtualCamera(c.name);
    v.placement().mode = c.mode;
    v.placement().offsetAxes = c.offsetAxes;
    v.placement().cameraDistance = 10.0f * std::sqrt(2.0f);
    const Quaternion viewAngle = v.transform().rotation();
    world.Step(kFrame);
    for (int i = 0; i < 90; ++i) {
      // The tornado wanders and spins; the view must neither spin nor tilt.
      tornado->Translate({0.3f * std::sin(i * 0.1f), 0, 0.2f});
      tornado->Rotate({0, 7, 0});
      world.Step(kFrame);
      ExpectSameRotation(CameraRotation(), viewAngle);
      ExpectNear(CameraPosition(), tornado->position() + Vector3(0, 10, -10));
      ExpectNear(camera->WorldToScreen(tornado->position()), {540, 960, 10 * std::sqrt(2.0f)},
                 0.05f);
    }
    world.Destroy(v.gameObject());
    world.Step(kFrame);
  }
}

TEST_F(CameraRigTest, TargetBoundOffsetTurnsWithTheTarget) {
  VirtualCamera& v = MakeVirtualCamera("chase", {0, 2, -6});
  v.placement().offsetAxes = OffsetAxes::Target;
  v.aim().mode = AimMode::FaceTarget;
  tornado->SetEulerAngles({0, 90, 0});  // facing +x
  world.Step(kFrame);
  ExpectNear(CameraPosition(), {-6, 2, 0});
  ExpectNear(camera->WorldToScreen(tornado->position()), {540, 960, std::sqrt(40.0f)}, 0.05f);
}

TEST_F(CameraRigTest, DampingSettlesTheSameWayAtAnyFrameRate) {
  auto settle = [&](float frame, float seconds) {
    World w;
    GameObject& cam = w.CreateGameObject("cam");
    cam.AddComponent<Camera>();
    cam.AddComponent<CameraDirector>();
    Transform& target = w.CreateGameObject("target").transform();
    VirtualCamera& v = w.CreateGameObject("v").AddComponent<VirtualCamera>();
    v.placement().followOffset = {0, 0, -10};
    v.placement().damping = {1, 1, 1};
    v.SetFollow(target);
    w.Step(frame);  // the first frame places the camera without damping
    EXPECT_FLOAT_EQ(cam.transform().position().z, -10.0f);
    target.SetPosition({10, 0, 0});
    for (float t = 0; t < seconds - frame * 0.5f; t += frame) w.Step(frame);
    return cam.transform().position().x;
  };
  // A damping time of 1 s covers 99% of the jump in 1 s, at 30 or 120 fps.
  EXPECT_NEAR(settle(1.0f / 30, 1.0f), 9.9f, 0.01f);
  EXPECT_NEAR(settle(1.0f / 120, 1.0f), 9.9f, 0.01f);
  EXPECT_NEAR(settle(1.0f / 30, 0.5f), settle(1.0f / 120, 0.5f), 0.01f);
  EXPECT_LT(settle(1.0f / 60, 0.5f), 9.5f);
}

TEST_F(CameraRigTest, DirectorShowsTheEnabledVirtualCameraAndSwitchesWhenItIsDisabled) {
  VirtualCamera& near = MakeVirtualCamera("near", {0, 5, -5});
  VirtualCamera& far = MakeVirtualCamera("far", {0, 20, -20});
  far.SetEnabled(false);
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &near);
  ExpectNear(CameraPosition(), {0, 5, -5});

  // Equal priorities: the most recently enabled one is live.
  far.SetEnabled(true);
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &far);
  ExpectNear(CameraPosition(), {0, 20, -20});

  far.SetEnabled(false);
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &near);
  ExpectNear(CameraPosition(), {0, 5, -5});

  // Priority beats recency; an inactive object's camera is not a candidate.
  near.SetPriority(20);
  far.SetEnabled(true);
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &near);
  near.gameObject().SetActive(false);
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &far);

  // None left: the camera stays where it was.
  world.Destroy(far.gameObject());
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), nullptr);
  ExpectNear(CameraPosition(), {0, 20, -20});
}

TEST_F(CameraRigTest, ACameraThatBecomesLiveAgainPlacesItselfWithoutDamping) {
  VirtualCamera& a = MakeVirtualCamera("a");
  a.placement().damping = {2, 2, 2};
  VirtualCamera& b = MakeVirtualCamera("b", {0, 30, -30});
  world.Step(kFrame);
  EXPECT_EQ(director->activeVirtualCamera(), &b);
  // a is not live, so it does not follow; when it comes back it must not
  // drift in from where it was left.
  tornado->SetPosition({50, 0, 50});
  b.SetEnabled(false);
  world.Step(kFrame);
  ExpectNear(CameraPosition(), {50, 10, 40});
}

TEST_F(CameraRigTest, BlendEasesFromTheOldShotToTheNewOne) {
  director->SetBlendTime(1.0f);
  MakeVirtualCamera("a", {0, 10, -10});
  world.Step(kFrame);
  ExpectNear(CameraPosition(), {0, 10, -10});  // the first shot is a cut
  VirtualCamera& b = MakeVirtualCamera("b", {0, 20, -20});
  world.Step(kFrame);
  EXPECT_TRUE(director->isBlending());
  world.StepFrames(29, kFrame);
  // Half way in time is half way in space for a smoothstep.
  ExpectNear(CameraPosition(), {0, 15, -15}, 0.01f);
  world.StepFrames(31, kFrame);
  EXPECT_FALSE(director->isBlending());
  ExpectNear(CameraPosition(), {0, 20, -20});
  EXPECT_EQ(director->activeVirtualCamera(), &b);
}

TEST_F(CameraRigTest, OffsetMovesTheCameraInItsOwnAxesAndNotTheVirtualCamera) {
  VirtualCamera& v = MakeVirtualCamera("player", {0, 0, 0});
  v.placement().mode = FollowMode::None;
  v.transform().SetPositionAndRotation({5, 3, 1}, Math::Euler(30, 90, 0));
  CameraOffset& offset = v.gameObject().AddComponent<CameraOffset>();
  // The camera manager's pull-back at level 0 of both upgrades.
  offset.SetOffset({0, 1, -24});
  world.Step(kFrame);
  const Quaternion r = Math::Euler(30, 90, 0);
  ExpectNear(CameraPosition(), Vector3(5, 3, 1) + r * Vector3(0, 1, -24));
  ExpectSameRotation(CameraRotation(), r);
  ExpectNear(v.transform().position(), {5, 3, 1});

  // A new offset shows at once and replaces the old one (no accumulation).
  offset.SetOffset({0, 1, -51.5f});
  world.StepFrames(3, kFrame);
  ExpectNear(CameraPosition(), Vector3(5, 3, 1) + r * Vector3(0, 1, -51.5f));

  offset.SetEnabled(false);
  world.Step(kFrame);
  ExpectNear(CameraPosition(), {5, 3, 1});
}

TEST_F(CameraRigTest, OffsetAfterTheAimKeepsALookedAtTargetCentred) {
  VirtualCamera& v = MakeVirtualCamera("player", {4, 6, -8});
  v.aim().mode = AimMode::FaceTarget;
  v.gameObject().AddComponent<CameraOffset>().SetOffset({0, 0, -20});
  tornado->SetPosition({3, 0, 7});
  world.Step(kFrame);
  Vector3 screen = camera->WorldToScreen(tornado->position());
  EXPECT_NEAR(screen.x, 540, 0.05f);
  EXPECT_NEAR(screen.y, 960, 0.05f);
  EXPECT_NEAR(screen.z, glm::length(Vector3(4, 6, -8)) + 20, 1e-3f);
}

TEST_F(CameraRigTest, NoiseAtGainZeroIsStillAndAboveZeroShakesWithinItsBounds) {
  VirtualCamera& v = MakeVirtualCamera("player");
  CameraNoise& noise = v.gameObject().AddComponent<CameraNoise>();
  noise.SetAmplitudeGain(0.0f);
  world.Step(kFrame);
  const Vector3 still = CameraPosition();
  const Quaternion stillRotation = CameraRotation();
  for (int i = 0; i < 60; ++i) {
    world.Step(kFrame);
    ASSERT_EQ(CameraPosition(), still);
    ASSERT_EQ(CameraRotation(), stillRotation);
  }

  // The game's shake: gain 2 for 0.4 s.
  noise.SetAmplitudeGain(2.0f);
  const Vector3 maxMove = noise.MaxPositionOffset();
  const Vector3 maxTurn = noise.MaxRotationOffset();
  ASSERT_GT(maxMove.x, 0.0f);
  std::vector<Vector3> seen;
  for (int i = 0; i < 24; ++i) {
    world.Step(kFrame);
    Vector3 local = glm::inverse(stillRotation) * (CameraPosition() - still);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(local[axis]), maxMove[axis] + 1e-5f);
      EXPECT_LE(std::abs(noise.rotationOffset()[axis]), maxTurn[axis] + 1e-5f);
    }
    seen.push_back(CameraPosition());
  }
  int moved = 0;
  for (size_t i = 1; i < seen.size(); ++i) moved += seen[i] != seen[i - 1];
  EXPECT_GE(moved, 20);
  EXPECT_GT(glm::length(noise.rotationOffset()), 0.1f);
  EXPECT_NE(CameraRotation(), stillRotation);

  // Back to 0: straight back to the still pose, no drift left behind.
  noise.SetAmplitudeGain(0.0f);
  world.Step(kFrame);
  EXPECT_EQ(CameraPosition(), still);
  EXPECT_EQ(CameraRotation(), stillRotation);
}

}  // namespace
