// OverlapSphere: what it finds (layers, triggers, switched-off colliders),
// how exactly it tests shapes, and how it follows scale and bodies.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"

namespace PhysicsTest {
namespace {

using OverlapSphereTest = PhysicsFixture;

// Keeps the order of the result, so the comparisons below also check that colliders come back in
// the order they were created. Entries must not be null.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
  std::vector<std::string> names;
  for (Collider* c : found) names.push_back(c->name());
  return names;
}

// Each object is there for one reason: gate is a trigger, crate is on another layer, off and
// hidden are switched off in two ways, and far has the right layer but lies out of reach.
TEST_F(OverlapSphereTest, FindsLiveCollidersOnTheMasksLayersTriggersIncluded) {
  ASSERT_TRUE(LayerMask::SetLayerName(8, "MapBoundary"));
  Box("wall", {0, 0, 0}).SetLayer(8);
  Box("gate", {0, 0, 0.5f}, {1, 1, 1}, Body::None, true).SetLayer(8);
  Box("crate", {0.5f, 0, 0}, {1, 1, 1}, Body::Kinematic);
  Box("off", {0, 0, 0}).Get<Collider>()->SetEnabled(false);
  Box("hidden", {0, 0, 0}).SetActive(false);
  Box("far", {30, 0, 0}).SetLayer(8);

  const int boundary = LayerMask::Of("MapBoundary");
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.5f, boundary)),
            (std::vector<std::string>{"wall", "gate"}));
  // Without a mask every layer counts, so crate joins in. The colliders off and hidden sit at the
  // very centre and are on the default layer, so only being switched off keeps them out.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.5f)),
            (std::vector<std::string>{"wall", "gate", "crate"}));
  EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.5f, LayerMask::Of("Default"))),
            std::vector<std::string>{"crate"});
  EXPECT_TRUE(Physics::OverlapSphere({15, 0, 0}, 0.5f).empty());
}

// The misses are placed where a bounding box test would wrongly hit. For the sphere, (0.9, 0, 1.3)
// is 1.58 from the centre, beyond 1 + 0.5, though only 0.3 outside its box. The capsule's side
// reaches 0.5, so the limit at y = 1 is x = 1.0, between 0.95 and 1.05.
TEST_F(OverlapSphereTest, TestsTheShapesNotTheirBoundingBoxes) {
  const struct {
    const char* shape;
    Vector3 center;
    bool touches;
  } cases[] = {
      // A 2 m box turned 45° about y: its corners reach 1.414 along x and z.
      {"box", {0, 0, 1.8f}, true},      // 0.39 from a corner
      {"box", {1.2f, 0, 1.2f}, false},  // inside the bounding box, 0.7 from the face
      {"sphere", {0, 1.45f, 0}, true},  // radius 1
      {"sphere", {0.9f, 0, 1.3f}, false},
      {"capsule", {0, 1.9f, 0}, true},  // radius 0.5, 3 m tall along y: tip at 1.5
      {"capsule", {0, 2.05f, 0}, false},
      {"capsule", {0.95f, 1, 0}, true},
      {"capsule", {1.05f, 1, 0}, false},
      {"hull", {0, 1.45f, 0}, true},     // the hull of a 2 m box
      {"hull", {1.4f, 1.4f, 0}, false},  // 0.57 from an edge
  };
  for (const auto& c : cases) {
    World local;
    GameObject& go = local.CreateGameObject(c.shape);
    const std::string shape = c.shape;
    if (shape == "box") {
      go.AddComponent<BoxCollider>().SetSize({2, 2, 2});
      go.transform().SetEulerAngles({0, 45, 0});
    } else if (shape == "sphere") {
      go.AddComponent<SphereCollider>().SetRadius(1);
    } else if (shape == "capsule") {
      // The height includes the round ends: 3 m puts the tips at 1.5 and leaves a straight side up
      // to y = 1. Radius and direction stay at their defaults.
      go.AddComponent<CapsuleCollider>().SetHeight(3);
    } else {
      go.AddComponent<MeshCollider>().SetBox({2, 2, 2});
    }
    // No step runs before the query, so a collider must be found as soon as it is set up.
    EXPECT_EQ(PhysicsWorld::Of(local).OverlapSphere(c.center, 0.5f).size(), c.touches ? 1u : 0u)
        << c.shape << " at (" << c.center.x << ", " << c.center.y << ", " << c.center.z << ")";
  }
}

// At scale 2 the centre moves to 0.5 and the half width becomes 1. Were only the size scaled, the
// box would span -0.75 to 1.25 and both of the first two checks would fail.
TEST_F(OverlapSphereTest, FollowsTheWorldScaleAndItsChanges) {
  GameObject& parent = world.CreateGameObject("parent");
  parent.transform().SetLocalScale({2, 1, 1});
  GameObject& child = world.CreateGameObject("child", &parent.transform());
  auto& box = child.AddComponent<BoxCollider>();
  box.SetCenter({0.25f, 0, 0});  // scaled too: the box spans x in [-0.5, 1.5]

  EXPECT_EQ(Physics::OverlapSphere({1.45f, 0, 0}, 0.01f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({-0.55f, 0, 0}, 0.01f).size(), 0u);
  // Back at scale 1 the box spans -0.25 to 0.75, so 1.45 is now outside and 0.7 just inside. The
  // change is made on the parent and must reach the child's collider without a step.
  parent.transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(Physics::OverlapSphere({1.45f, 0, 0}, 0.01f).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0.7f, 0, 0}, 0.01f).size(), 1u);
}

TEST_F(OverlapSphereTest, RefusesASphereThatIsNotOne) {
  Box("wall", {0, 0, 0});
  // Starts with a stale entry to show that a refused query still empties the caller's list.
  std::vector<Collider*> found{nullptr};
  EXPECT_EQ(Physics::OverlapSphere({NAN, 0, 0}, 0.5f, found), 0);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
  EXPECT_EQ(log.Count(LogType::Error, "Physics.OverlapSphere"), 2);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0).size(), 1u) << "a radius of 0 is a point test";
}

}  // namespace
}  // namespace PhysicsTest
