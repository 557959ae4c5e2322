// Bodies: dynamic ones fall and write their pose back, collide with a single
// collision-begin message, and are teleported by their transform; kinematic
// ones follow their transform; the mode can be switched while running.
#include <cmath>

#include "PhysicsFixture.hpp"
#include "platform/physics/Physics.hpp"

namespace PhysicsTest {
namespace {

using RigidBodyTest = PhysicsFixture;

// The size of gravity the tests expect, pulling along -y; the drops and speeds below are worked
// out from it.
constexpr float kG = 9.81f;

// Relies on Step() advancing 0.02 s, the dt of the formula below, so 25 calls make half a second
// of fall.
TEST_F(RigidBodyTest, ADynamicBodyFallsFreelyAndWritesItsPoseBack) {
  GameObject& box = Box("box", {0, 10, 0}, {1, 1, 1}, Body::Dynamic);
  auto& body = *box.Get<RigidBody>();
  for (int i = 0; i < 25; ++i) Step();
  // Bullet integrates velocity first (semi-implicit Euler): after n steps of
  // dt the drop is g dt² n (n + 1) / 2.
  const float dt = 0.02f;
  // This comes to 9.81 * 0.0004 * 325 = 1.2753 m, so the box should end near 8.7247. The
  // continuous g t² / 2 gives 1.2263 m, which misses by 0.05 and would fail the 1e-3 tolerance.
  const float drop = kG * dt * dt * 25 * 26 / 2;
  EXPECT_NEAR(box.transform().position().y, 10 - drop, 1e-3f);
  EXPECT_NEAR(body.velocity().y, -kG * 0.5f, 1e-3f);
  EXPECT_NEAR(box.transform().position().x, 0, 1e-6f);
}

TEST_F(RigidBodyTest, ABoxLandingOnTheGroundBeginsOneCollisionAndComesToRest) {
  GameObject& ground = Box("ground", {0, 0, 0}, {10, 1, 10});
  auto& groundRecorder = ground.AddComponent<Recorder>();
  GameObject& box = Box("box", {0, 3, 0}, {1, 1, 1}, Body::Dynamic);
  auto& boxRecorder = box.AddComponent<Recorder>();

  std::vector<std::string> all;
  int landedAt = -1;
  for (int i = 0; i < 150; ++i) {
    for (const auto& m : Step()) {
      all.push_back(m);
      // Keeps the index of the first step that delivered a message; -1 means none has so far.
      if (landedAt < 0) landedAt = i;
    }
  }
  // Comparing the whole list over 150 steps is what proves a single begin per side: a bounce or a
  // resting contact reported anew would add entries.
  EXPECT_EQ(all, (Messages{"ground:Collision:box", "box:Collision:ground"}));
  // It fell 2 m (its bottom from 2.5 to the ground's top at 0.5).
  EXPECT_NEAR(landedAt, 31, 2);
  // The ground's top at 0.5 plus half the box's height. Landing takes about 0.63 s of the 3 s
  // simulated, which leaves the body time to settle and fall asleep.
  EXPECT_NEAR(box.transform().position().y, 1.0f, 0.02f);
  EXPECT_TRUE(box.Get<RigidBody>()->IsSleeping());

  const Collision& hit = boxRecorder.last;
  EXPECT_EQ(&hit.gameObject(), &ground);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // The velocity is the other side's minus the receiver's: 0 - (-6.3) is positive for the box, and
  // the ground's recorder below sees the opposite sign. The contact normal likewise points towards
  // the receiver, +1 for the box and -1 for the ground.
  EXPECT_GT(hit.relativeVelocity().y, 5.5f)
      << "the ground comes up at the box at about sqrt(2 g h)";
  ASSERT_GE(hit.contactCount(), 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
  EXPECT_EQ(hit.GetContact(0).thisCollider, box.Get<Collider>());

  const Collision& felt = groundRecorder.last;
  EXPECT_EQ(felt.rigidbody(), box.Get<RigidBody>());
  EXPECT_NEAR(felt.GetContact(0).normal.y, -1, 1e-3f);
  EXPECT_LT(felt.relativeVelocity().y, -5.5f);
}

TEST_F(RigidBodyTest, AKinematicBodyFollowsItsParentsTransform) {
  Box("zone", {10, 0, 0}, {2, 2, 2}, Body::None, true).AddComponent<Recorder>();
  GameObject& carrier = world.CreateGameObject("carrier");
  GameObject& piece = world.CreateGameObject("piece", &carrier.transform());
  piece.AddComponent<BoxCollider>();
  piece.AddComponent<RigidBody>().SetIsKinematic(true);
  piece.AddComponent<Recorder>();
  EXPECT_EQ(Step(), Messages{});

  carrier.transform().SetPosition({10, 0, 0});
  EXPECT_EQ(Step(), (Messages{"zone:Enter:piece", "piece:Enter:zone"}));
  // The piece now spans 9.5 to 10.5 in x and the zone 9 to 11, so a small sphere at 10.4 finds
  // both.
  EXPECT_EQ(Physics::OverlapSphere({10.4f, 0, 0}, 0.05f).size(), 2u)
      << "the piece's collider moved along";
  // The 10 m jump within one step must not show up as a velocity of the kinematic body.
  EXPECT_EQ(piece.Get<RigidBody>()->velocity(), Vector3(0));
}

TEST_F(RigidBodyTest, AColliderMovedUnderABodyBelongsToIt) {
  Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true).AddComponent<Recorder>();
  GameObject& bill = Box("bill", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  GameObject& carrier = world.CreateGameObject("carrier");
  carrier.transform().SetPosition({5, 0, 0});
  auto& body = carrier.AddComponent<RigidBody>();
  body.SetIsKinematic(true);
  EXPECT_EQ(Step(), Messages{}) << "static in static: nothing";

  // Reparenting has to keep the world position: bill stays at the origin inside the zone, although
  // its new parent is at x = 5. What changes is that it now counts as part of a kinematic body, so
  // the pair starts to report. Bill has no Recorder, hence the single message.
  bill.transform().SetParent(&carrier.transform());
  EXPECT_EQ(Step(), Messages{"zone:Enter:bill"});
  EXPECT_EQ(bill.Get<Collider>()->owningBody(), &body);
  // The shapes still overlap after this; the exit comes from bill losing its body, which makes the
  // pair static against static again.
  bill.transform().SetParent(nullptr);
  EXPECT_EQ(Step(), Messages{"zone:Exit:bill"}) << "static again";
  EXPECT_EQ(bill.Get<Collider>()->owningBody(), nullptr);
}

TEST_F(RigidBodyTest, SwitchingIsKinematicReleasesFreezesAndReleasesAgain) {
  GameObject& piece = Box("piece", {0, 5, 0}, {1, 1, 1}, Body::Kinematic);
  auto& body = *piece.Get<RigidBody>();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(piece.transform().position().y, 5) << "kinematic: stands";

  body.SetIsKinematic(false);
  for (int i = 0; i < 10; ++i) Step();
  // Ten steps drop it by 9.81 * 0.0004 * 55 = 0.216 m, to about 4.784, clearly below the 4.9
  // limit.
  const float fallen = piece.transform().position().y;
  EXPECT_LT(fallen, 4.9f);

  body.SetIsKinematic(true);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(piece.transform().position().y, fallen) << "frozen where it was";
  EXPECT_EQ(body.velocity(), Vector3(0));
  piece.transform().SetPosition({3, 5, 0});
  Step();
  EXPECT_EQ(Physics::OverlapSphere({3, 5, 0}, 0.1f).size(), 1u);

  body.SetIsKinematic(false);
  Step();
  // One step from rest gives -0.196. Had the speed of the first fall (about -1.96 after ten steps)
  // survived the freeze, this would read about -2.16.
  EXPECT_NEAR(body.velocity().y, -kG * 0.02f, 1e-4f) << "released again from rest";
}

TEST_F(RigidBodyTest, MovingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
  GameObject& box = Box("box", {0, 10, 0}, {1, 1, 1}, Body::Dynamic);
  auto& body = *box.Get<RigidBody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Step();
  // The step before this has already written a pose back, so the test shows that a later outside
  // move wins over the simulated pose. The next step then adds 1 * 0.02 to x, giving -19.98.
  box.transform().SetPosition({-20, 3, 0});
  Step();
  EXPECT_NEAR(box.transform().position().x, -20 + 0.02f, 1e-4f);
  EXPECT_NEAR(box.transform().position().y, 3, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

TEST_F(RigidBodyTest, ForcesActThroughTheNextStep) {
  // The mass of 2 is what separates the modes: Force gives 0.1 and Acceleration 0.2, Impulse 5 and
  // VelocityChange 10. With a mass of 1 each of these pairs would give equal results.
  const struct {
    ForceKind mode;
    float expectedVelocity;  // of a 2 kg body after one step, pushed with 10 along x
  } cases[] = {{ForceKind::Force, 10 / 2.0f * 0.02f},
               {ForceKind::Acceleration, 10 * 0.02f},
               {ForceKind::Impulse, 10 / 2.0f},
               {ForceKind::VelocityChange, 10}};
  for (const auto& c : cases) {
    // A fresh world per mode keeps the velocity of one case from adding to the next.
    World local;
    GameObject& go = local.CreateGameObject("box");
    go.AddComponent<BoxCollider>();
    auto& body = go.AddComponent<RigidBody>();
    body.SetMass(2);
    body.SetUseGravity(false);
    body.AddForce({10, 0, 0}, c.mode);
    local.Step(0.02f);
    EXPECT_NEAR(body.velocity().x, c.expectedVelocity, 1e-4f) << int(c.mode);
  }
}

TEST_F(RigidBodyTest, ContactsNameTheChildColliderOfACompoundBody) {
  // A dynamic body with two solid child colliders 4 m apart; only the right
  // one falls into the static trigger.
  GameObject& root = world.CreateGameObject("cart");
  root.transform().SetPosition({0, 2, 0});
  root.AddComponent<RigidBody>();
  root.AddComponent<Recorder>();
  for (float x : {-2.0f, 2.0f}) {
    GameObject& wheel = world.CreateGameObject(x < 0 ? "left" : "right", &root.transform());
    wheel.transform().SetLocalPosition({x, 0, 0});
    wheel.AddComponent<BoxCollider>();
  }
  Box("zone", {2, 0, 0}, {1, 1, 1}, Body::None, true).AddComponent<Recorder>();

  Messages first;
  // Stops at the first step with messages. The wheel's bottom falls from 1.5 to the zone's top at
  // 0.5, which takes about 23 steps, so 40 leave room.
  for (int i = 0; i < 40 && first.empty(); ++i) first = Step();
  // The body's object hears of the contact although the collider is on a child, while the zone is
  // told the child's name, not the cart's.
  EXPECT_EQ(first, (Messages{"cart:Enter:zone", "zone:Enter:right"}));
  const auto found = Physics::OverlapSphere(world.Find("left")->transform().position(), 0.1f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name(), "left");
}

TEST_F(RigidBodyTest, TheSameSceneRunsTheSameTwice) {
  // Builds, simulates and flattens a whole scene in its own World, so the two runs share no bodies
  // or contacts.
  auto run = [] {
    World local;
    GameObject& ground = local.CreateGameObject("ground");
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<Transform*> pile;
    for (int i = 0; i < 12; ++i) {
      GameObject& p = local.CreateGameObject("piece");
      p.transform().SetPosition({0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)});
      p.transform().SetEulerAngles({float(i) * 7, float(i) * 13, 0});
      p.AddComponent<BoxCollider>();
      p.AddComponent<RigidBody>();
      pile.push_back(&p.transform());
    }
    local.StepFrames(120, 0.02f);
    std::vector<float> state;
    for (Transform* t : pile) {
      const Vector3 p = t->position();
      const Quaternion q = t->rotation();
      // Seven floats per piece, position then rotation, so index 1 is the y of the first piece.
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  const std::vector<float> first = run();
  // Compares floats exactly on purpose: the smallest drift in the order of contacts or solving
  // between the runs should fail here.
  EXPECT_EQ(first, run());
  EXPECT_LT(first[1], 1.0f) << "the pile has toppled onto the ground";
}

}  // namespace
}  // namespace PhysicsTest
