// A building piece's life as the game lives it, through the physics calls it
// makes: standing kinematic with its mesh collider on and its box collider
// off; released (made dynamic) from inside a trigger handler; landing on the
// ground, where its collision-begin handler freezes it (kinematic again) and
// switches its box collider on; finally swept up by the tornado's trigger,
// whose handler switches its colliders off and carries it away.
#include "PhysicsFixture.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"

namespace PhysicsTest {
namespace {

class Piece : public Component {
 public:
  void Awake() override {
    body = Get<RigidBody>();
    box = Get<BoxCollider>();
    mesh = Get<MeshCollider>();
    body->SetIsKinematic(true);
    box->SetEnabled(false);
  }
  void OnCollisionBegin(const Collision& c) override {
    if (!c.collider().HasTag("Ground") || grounded || dead) return;
    grounded = true;
    body->SetIsKinematic(true);
    box->SetEnabled(true);
  }
  void Collect(Transform& carrier) {
    dead = true;
    box->SetEnabled(false);
    mesh->SetEnabled(false);
    body->SetIsKinematic(true);
    transform().SetParent(&carrier);
  }
  RigidBody* body = nullptr;
  BoxCollider* box = nullptr;
  MeshCollider* mesh = nullptr;
  bool grounded = false;
  bool dead = false;
};

// The tornado's trigger: the first contact releases the piece, the next
// (once it lies on the ground) collects it.
class Funnel : public Component {
 public:
  void OnTriggerBegin(Collider& other) override {
    ++enters;
    Piece* piece = other.Get<Piece>();
    if (!piece || piece->dead) return;
    if (!piece->grounded) {
      piece->body->SetIsKinematic(false);
    } else {
      piece->Collect(transform());
    }
  }
  int enters = 0;
};

using PieceLifeTest = PhysicsFixture;

std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->name());
  return names;
}

TEST_F(PieceLifeTest, StandsFallsFreezesOnTheGroundAndIsCollected) {
  Box("ground", {0, -0.5f, 0}, {40, 1, 40}).SetTag("Ground");
  GameObject& pieceObject = world.CreateGameObject("piece");
  pieceObject.SetTag("BuildingPiece");
  pieceObject.transform().SetPosition({0, 4, 0});
  world.BeginActivationBatch();
  pieceObject.AddComponent<RigidBody>();
  pieceObject.AddComponent<BoxCollider>();
  pieceObject.AddComponent<MeshCollider>().SetBox({1, 1, 1});
  auto& piece = pieceObject.AddComponent<Piece>();
  world.EndActivationBatch();
  GameObject& tornado = Box("tornado", {10, 2, 0}, {1, 2, 1}, Body::Kinematic, true);
  auto& funnel = tornado.AddComponent<Funnel>();

  world.StepFrames(10, 0.02f);
  EXPECT_EQ(pieceObject.transform().position().y, 4) << "standing";
  EXPECT_FALSE(piece.box->isSimulated());

  // The tornado brushes the piece: released from inside the handler.
  tornado.transform().SetPosition({0.9f, 3.5f, 0});
  world.Step(0.02f);
  EXPECT_EQ(funnel.enters, 1);
  tornado.transform().SetPosition({10, 2, 0});
  world.StepFrames(100, 0.02f);

  EXPECT_TRUE(piece.grounded);
  EXPECT_TRUE(piece.body->isKinematic());
  EXPECT_NEAR(pieceObject.transform().position().y, 0.5f, 0.03f);
  EXPECT_TRUE(piece.box->isSimulated());
  EXPECT_TRUE(piece.mesh->isSimulated());
  const float rested = pieceObject.transform().position().y;
  world.StepFrames(20, 0.02f);
  EXPECT_EQ(pieceObject.transform().position().y, rested) << "frozen";

  // Swept up from the ground: both colliders touch the trigger in one step;
  // the first handler switches both off, so the second is never delivered.
  tornado.transform().SetPosition(pieceObject.transform().position() + Vector3(0, 0.6f, 0));
  world.Step(0.02f);
  EXPECT_EQ(funnel.enters, 1 + 1);
  EXPECT_TRUE(piece.dead);
  EXPECT_EQ(pieceObject.transform().parent(), &tornado.transform());
  EXPECT_FALSE(pieceObject.transform().watched()) << "a carried piece costs physics nothing";
  tornado.transform().Translate({0, 0, 3});
  world.StepFrames(5, 0.02f);
  EXPECT_EQ(funnel.enters, 2);
  EXPECT_EQ(Names(Physics::OverlapSphere(pieceObject.transform().position(), 0.2f)),
            Messages{"tornado"})
      << "the carried piece is out of physics";
}

}  // namespace
}  // namespace PhysicsTest
