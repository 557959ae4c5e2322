// Trigger messages across fixed steps: enter on the first overlapping step,
// stay on every step after while the shapes overlap, exit on the first step
// they are apart; which pairs report at all; who receives them.
#include "PhysicsFixture.hpp"

namespace PhysicsTest {
namespace {

using TriggerMessagesTest = PhysicsFixture;

TEST_F(TriggerMessagesTest, KinematicMoverEntersStaysAndExitsAStaticTrigger) {
  // The zone spans x in [-1, 1]; the mover is 1 wide, so they overlap while
  // |x| < 1.5.
  Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true).AddComponent<Recorder>();
  GameObject& mover = Box("mover", {-3, 0, 0}, {1, 1, 1}, Body::Kinematic);
  mover.AddComponent<Recorder>();

  const Messages enter{"zone:Enter:mover", "mover:Enter:zone"};
  const Messages stay{"zone:Stay:mover", "mover:Stay:zone"};
  const Messages exit{"zone:Exit:mover", "mover:Exit:zone"};
  // One row per step, and the rows depend on their order, since the expected message follows from
  // whether the previous row overlapped. At -1.4 the shapes overlap by 0.1, so it enters; the
  // repeated 0 shows that a mover standing still goes on getting stay; 1 after 3 enters afresh;
  // and the jump from 1 to 5 gives an exit with no stay before it.
  const struct {
    float x;
    Messages expected;
  } path[] = {{-3, {}},     {-2, {}},  {-1.4f, enter}, {-1, stay}, {0, stay}, {0, stay},
              {1.4f, stay}, {2, exit}, {3, {}},        {1, enter}, {5, exit}};
  for (const auto& step : path) {
    mover.transform().SetPosition({step.x, 0, 0});
    EXPECT_EQ(Step(), step.expected) << "mover at x = " << step.x;
  }
}

// In this table a pair reports when at least one side is a trigger and at least one side has a
// body, kinematic or dynamic. Two solid kinematic pieces, or a solid piece and a static collider,
// stay silent.
TEST_F(TriggerMessagesTest, OnlyPairsWithATriggerAndABodyOrWithADynamicBodyArePaired) {
  const struct {
    Body a;
    bool aTrigger;
    Body b;
    bool bTrigger;
    bool reports;
    const char* what;
  } cases[] = {
      {Body::None, true, Body::None, false, false, "static trigger in a static collider"},
      {Body::None, true, Body::None, true, false, "two static triggers"},
      {Body::None, false, Body::None, false, false, "two static colliders"},
      {Body::Kinematic, false, Body::Kinematic, false, false, "standing pieces side by side"},
      {Body::Kinematic, false, Body::None, false, false, "a piece inside its building"},
      {Body::None, true, Body::Kinematic, false, true, "a piece in a static trigger"},
      {Body::Kinematic, true, Body::None, false, true, "the tornado touching a building"},
      {Body::Kinematic, true, Body::Kinematic, false, true, "the tornado touching a piece"},
      {Body::Kinematic, true, Body::Kinematic, true, true, "two kinematic triggers"},
      {Body::Dynamic, false, Body::None, true, true, "a falling piece in a static trigger"},
      {Body::Dynamic, true, Body::None, false, true, "a trigger carried by a falling body"},
  };
  for (const auto& c : cases) {
    World local;
    PhysicsWorld& physics = PhysicsWorld::Of(local);
    auto make = [&](const char* name, Body body, bool trigger, float x) {
      GameObject& go = local.CreateGameObject(name);
      go.transform().SetPosition({x, 0, 0});
      go.AddComponent<BoxCollider>().SetIsTrigger(trigger);
      AddBody(go, body);
      // Without gravity a dynamic case keeps its starting overlap through both steps.
      if (auto* rb = go.Get<RigidBody>()) rb->SetUseGravity(false);
      go.AddComponent<Recorder>();
    };
    make("a", c.a, c.aTrigger, 0);
    // Unit boxes half a metre apart overlap by half, so each case starts in contact and differs
    // from the others just in bodies and trigger flags.
    make("b", c.b, c.bTrigger, 0.5f);
    // The recorders of these local worlds write to the fixture's shared list, so the previous
    // case's messages must go first.
    messages.clear();
    local.Step(0.02f);
    local.Step(0.02f);
    // Two steps are run so that the first gives the enters and the second the stays.
    const Messages reported{"a:Enter:b", "b:Enter:a", "a:Stay:b", "b:Stay:a"};
    EXPECT_EQ(messages, c.reports ? reported : Messages{}) << c.what;
    if (!c.reports) {
      // Silence alone is not enough: a silent pair must be filtered out before it reaches the
      // broadphase count, or standing buildings would cost time on each step.
      EXPECT_EQ(physics.stats().broadphasePairs, 0) << c.what;
    }
  }
}

TEST_F(TriggerMessagesTest,
       MessagesReachTheColliderObjectAndTheBodyObjectButNotDisabledComponents) {
  // The tornado: a kinematic body on the root, its trigger on a child.
  GameObject& tornado = world.CreateGameObject("tornado");
  tornado.AddComponent<RigidBody>().SetIsKinematic(true);
  tornado.AddComponent<Recorder>();
  GameObject& funnel = world.CreateGameObject("funnel", &tornado.transform());
  funnel.AddComponent<BoxCollider>().SetIsTrigger(true);
  funnel.AddComponent<Recorder>();
  // A second, disabled recorder on the same object; were it called, "funnel:Enter:wall" would
  // appear twice below.
  funnel.AddComponent<Recorder>().SetEnabled(false);
  Box("wall", {0.5f, 0, 0}).AddComponent<Recorder>();

  // The wall is told of the funnel, the object with the collider, and not of the tornado that owns
  // the body.
  EXPECT_EQ(Step(), (Messages{"funnel:Enter:wall", "tornado:Enter:wall", "wall:Enter:funnel"}));
  EXPECT_EQ(funnel.Get<Collider>()->owningBody(), tornado.Get<RigidBody>());
}

TEST_F(TriggerMessagesTest, StandingPiecesAreNeitherPairedNorSynced) {
  // A building of 100 kinematic pieces packed face to face, inside the
  // building's own static collider, with a trigger moving elsewhere.
  Box("building", {0, 2.5f, 0}, {10, 5, 2});
  for (int i = 0; i < 100; ++i) {
    // The integer division picks the row and the remainder the column: i = 37 is column 7 of row
    // 3, at x = 2.5, y = 1.75. The pieces fill the building's 10 by 5 by 2 box exactly, so
    // neighbours touch and each one lies inside the static collider.
    Box("piece", {float(i % 10) - 4.5f, float(i / 10) * 0.5f + 0.25f, 0}, {1, 0.5f, 2},
        Body::Kinematic);
  }
  GameObject& tornado = Box("tornado", {20, 0, 0}, {1, 1, 1}, Body::Kinematic, true);
  // Takes in the newly created objects, so the counts checked below belong to a settled scene.
  Step();
  for (int i = 0; i < 5; ++i) {
    // Moves from 20 to 20.5 in total, far from the building's edge at x = 5, so no pair can come
    // from the trigger.
    tornado.transform().Translate({0.1f, 0, 0});
    Step();
    EXPECT_EQ(physics().stats().broadphasePairs, 0);
    EXPECT_EQ(physics().stats().syncedTransforms, 1) << "only the moving trigger is synced";
  }
  // With nothing moved since the last step, even the tornado must drop out of the sync count.
  Step();
  EXPECT_EQ(physics().stats().syncedTransforms, 0);
  // The building, its 100 pieces and the tornado: the zero counts above are not due to missing
  // colliders.
  EXPECT_EQ(physics().stats().colliders, 102);
}

}  // namespace
}  // namespace PhysicsTest
