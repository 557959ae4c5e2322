// Transform hierarchy and pose math: world and local values, set-parent
// keeping the world pose, Euler angle order, and the watch queue that lets a
// service sync only what moved.
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, ChildWorldPoseComposesParent) {
  World world;
  Transform& parent = world.CreateGameObject("p").transform();
  Transform& child = world.CreateGameObject("c", &parent).transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Math::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});         // one unit forward of the parent
  ExpectNear(child.position(), {12, 0, 0});  // forward turned to +x, doubled
  ExpectNear(child.lossyScale(), {2, 2, 2});
  ExpectNear(child.forward(), {1, 0, 0});
  // Moving the parent moves the cached child pose too.
  parent.SetPosition({0, 5, 0});
  ExpectNear(child.position(), {2, 5, 0});
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
  World world;
  Transform& parent = world.CreateGameObject("p").transform();
  parent.SetPositionAndRotation({1, 2, 3}, Math::Euler(0, 45, 0));
  parent.SetLocalScale({2, 1, 1});
  Transform& a = world.CreateGameObject("a").transform();
  a.SetPosition({5, 0, 0});
  a.SetRotation(Math::Euler(10, 20, 30));
  Vector3 before = a.position();
  Quaternion rot = a.rotation();
  a.SetParent(&parent);  // worldPositionStays = true
  ExpectNear(a.position(), before);
  EXPECT_LT(Math::Angle(a.rotation(), rot), 0.01f);

  Transform& b = world.CreateGameObject("b").transform();
  b.SetLocalPosition({1, 0, 0});
  b.SetParent(&parent, false);
  ExpectNear(b.localPosition(), {1, 0, 0});
  ExpectNear(b.position(), parent.TransformPoint({1, 0, 0}));

  a.SetParent(nullptr);
  ExpectNear(a.position(), before);
}

TEST(TransformTest, SetParentRefusesACycle) {
  CapturingLogSink log;
  World world;
  Transform& a = world.CreateGameObject("a").transform();
  Transform& b = world.CreateGameObject("b", &a).transform();
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "own descendant"), 1);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  // Yaw turns forward towards +x; pitch of +90 points it down (-y).
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   {{0, -90, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},  {{0, 0, 90}, {0, 0, 1}},  // roll leaves forward alone
      {{90, 90, 0}, {0, -1, 0}},
  };
  for (const auto& c : cases) {
    ExpectNear(Math::Euler(c.euler) * Math::Forward, c.forward);
  }
  // Z before X: rolling 90 then pitching 90 sends right (x) to -z... as
  // Ry * Rx * Rz gives.
  Quaternion q = Math::Euler(90, 0, 90);
  ExpectNear(q * Math::Right,
             Math::AngleAxis(90, Math::Right) * (Math::AngleAxis(90, Math::Forward) * Math::Right));
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 angles[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 135, 300}};
  for (const auto& e : angles) {
    Vector3 back = Math::EulerAngles(Math::Euler(e));
    EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f)
        << e.x << "," << e.y << "," << e.z;
  }
}

TEST(TransformTest, NormalizeYieldsZeroBelowEpsilon) {
  ExpectNear(Math::Normalize({0, 3, 4}), {0, 0.6f, 0.8f});
  ExpectNear(Math::Normalize({1e-6f, 0, 0}), {0, 0, 0});
}

TEST(TransformTest, WatchQueueHoldsOnlyMovedTransformsOnce) {
  World world;
  Transform& parent = world.CreateGameObject("building").transform();
  Transform& piece = world.CreateGameObject("piece", &parent).transform();
  Transform& still = world.CreateGameObject("still").transform();
  piece.SetWatched(true);
  still.SetWatched(true);
  auto first = world.TakeChangedTransforms();  // newly watched ones come once
  EXPECT_EQ(first.size(), 2u);
  for (Transform* t : first) t->position();
  EXPECT_TRUE(world.TakeChangedTransforms().empty());

  parent.SetPosition({1, 0, 0});  // moves the watched child
  parent.SetPosition({2, 0, 0});
  auto moved = world.TakeChangedTransforms();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], &piece);
  ExpectNear(moved[0]->position(), {2, 0, 0});
}

TEST(TransformTest, DeactivatingAParentDisablesTheSubtree) {
  World world;
  GameObject& parent = world.CreateGameObject("p");
  GameObject& child = world.CreateGameObject("c", &parent.transform());
  parent.SetActive(false);
  EXPECT_TRUE(child.IsActiveSelf());
  EXPECT_FALSE(child.IsActiveInTree());
  child.transform().SetParent(nullptr);
  EXPECT_TRUE(child.IsActiveInTree());
}

}  // namespace
