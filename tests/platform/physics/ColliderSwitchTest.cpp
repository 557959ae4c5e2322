// Colliders switched off, deactivated or destroyed: no messages while off, a
// pair that stops this way ends silently, and handlers that do this to the
// other side during delivery are safe.
#include <stdexcept>

#include "PhysicsFixture.hpp"

namespace PhysicsTest {
namespace {

using ColliderSwitchTest = PhysicsFixture;

TEST_F(ColliderSwitchTest, ADisabledColliderReportsNothingAndBeginsAgainWhenEnabled) {
  Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true).AddComponent<Recorder>();
  GameObject& piece = Box("piece", {0, 0, 0}, {1, 1, 1}, Body::Kinematic);
  piece.AddComponent<Recorder>();
  auto& collider = *piece.Get<BoxCollider>();
  collider.SetEnabled(false);

  EXPECT_EQ(Step(), Messages{});
  EXPECT_EQ(Step(), Messages{});
  EXPECT_FALSE(collider.isSimulated());
  collider.SetEnabled(true);
  EXPECT_EQ(Step(), (Messages{"zone:Enter:piece", "piece:Enter:zone"}));
}

TEST_F(ColliderSwitchTest, APairStoppedMidOverlapEndsWithoutAnExitMessage) {
  const struct {
    const char* how;
    void (*stop)(World&, GameObject& piece);
    Messages thisFrame;  // destruction waits for the end of the frame
  } ways[] = {
      {"collider disabled",
       [](World&, GameObject& p) { p.Get<Collider>()->SetEnabled(false); },
       {}},
      {"object deactivated", [](World&, GameObject& p) { p.SetActive(false); }, {}},
      {"object destroyed",
       [](World& w, GameObject& p) { w.Destroy(p); },
       {"zone:Stay:piece", "piece:Stay:zone"}},
      {"collider destroyed",
       [](World& w, GameObject& p) { w.Destroy(*p.Get<Collider>()); },
       {"zone:Stay:piece", "piece:Stay:zone"}},
  };
  for (const auto& way : ways) {
    World local;
    std::vector<std::string> seen;
    g_messages = &seen;
    GameObject& zone = local.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().SetIsTrigger(true);
    zone.AddComponent<Recorder>();
    GameObject& piece = local.CreateGameObject("piece");
    piece.AddComponent<BoxCollider>();
    piece.AddComponent<RigidBody>().SetIsKinematic(true);
    piece.AddComponent<Recorder>();
    local.Step(0.02f);
    ASSERT_EQ(seen, (Messages{"zone:Enter:piece", "piece:Enter:zone"})) << way.how;

    way.stop(local, piece);
    seen.clear();
    local.Step(0.02f);
    EXPECT_EQ(seen, way.thisFrame) << way.how;
    seen.clear();
    local.StepFrames(3, 0.02f);
    EXPECT_EQ(seen, Messages{}) << way.how;
    EXPECT_EQ(PhysicsWorld::Of(local).stats().contactPairs, 0) << way.how;
    g_messages = &messages;
  }
}

// Deactivates every piece it touches, and all the others of the step too.
class Shredder : public Component {
 public:
  void OnTriggerBegin(Collider& other) override {
    if (g_messages) g_messages->push_back("zone:Enter:" + other.name());
    for (GameObject* p : pieces) p->SetActive(false);
    world().Destroy(other.gameObject());
  }
  std::vector<GameObject*> pieces;
};

TEST_F(ColliderSwitchTest, AHandlerThatStopsTheOtherSideMidDeliverySkipsItsPendingMessages) {
  GameObject& zone = Box("zone", {0, 0, 0}, {4, 2, 2}, Body::None, true);
  auto& shredder = zone.AddComponent<Shredder>();
  for (const char* name : {"piece1", "piece2", "piece3"}) {
    GameObject& p = Box(name, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Body::Kinematic);
    p.AddComponent<Recorder>();
    shredder.pieces.push_back(&p);
  }
  // The first delivery switches all three pieces off: every later message of
  // the step names a collider that is gone, and is dropped.
  EXPECT_EQ(Step(), Messages{"zone:Enter:piece1"});
  EXPECT_EQ(Step(), Messages{});
  EXPECT_EQ(world.Find("piece1"), nullptr);

  // Switched on again, a piece begins anew. Destruction waits for the end of
  // the frame, so this time the piece's own message is still delivered.
  GameObject* piece2 = shredder.pieces[1];
  shredder.pieces.clear();
  piece2->SetActive(true);
  EXPECT_EQ(Step(), (Messages{"zone:Enter:piece2", "piece2:Enter:zone"}));
  EXPECT_EQ(Step(), Messages{});
}

class Thrower : public Component {
 public:
  void OnTriggerBegin(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(ColliderSwitchTest, AThrowingHandlerIsLoggedAndTheOtherReceiversStillGetTheirs) {
  GameObject& zone = Box("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
  zone.AddComponent<Thrower>();
  zone.AddComponent<Recorder>();
  Box("piece", {0, 0, 0}, {1, 1, 1}, Body::Kinematic).AddComponent<Recorder>();

  EXPECT_EQ(Step(), (Messages{"zone:Enter:piece", "piece:Enter:zone"}));
  EXPECT_EQ(log.Count(LogType::Error, "during OnTriggerBegin: boom"), 1);
}

}  // namespace
}  // namespace PhysicsTest
