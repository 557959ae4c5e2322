// The shapes colliders become. A hull of a box's eight corners (a piece's
// MeshCollider::SetBox) is built as a box, so that piece meets piece on
// Bullet's box-box path, and it keeps the hull's size: the hull's centimetre
// margin outside its points. Every other point set stays a hull.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/ShapeBuilder.hpp"

namespace PhysicsTest {
namespace {

constexpr float kHullMargin = 0.01f;

std::vector<Vector3> Corners(const Vector3& size) {
  MeshCollider scratch;
  scratch.SetBox(size);
  return scratch.points();
}

ColliderShape HullOf(const std::vector<Vector3>& points) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.points = &points;
  return s;
}

// How far the shape reaches along +x, +y, +z and -x, -y, -z, margin included.
std::vector<float> Reach(const btCollisionShape& shape) {
  const auto& convex = static_cast<const btConvexShape&>(shape);
  std::vector<float> out;
  for (float sign : {1.0f, -1.0f}) {
    for (int axis = 0; axis < 3; ++axis) {
      btVector3 d(0, 0, 0);
      d[axis] = sign;
      out.push_back(convex.localGetSupportingVertex(d).dot(d));
    }
  }
  return out;
}

TEST(ShapeBuilderTest, TheHullOfABoxIsABoxOfTheHullsSize) {
  const struct {
    const char* what;
    Vector3 size, scale, reach;  // reach: half the scaled size, plus the margin
  } cases[] = {
      {"a piece", {0.9f, 0.9f, 0.9f}, {1, 1, 1}, {0.46f, 0.46f, 0.46f}},
      {"a flat slab", {4, 0.2f, 2}, {1, 1, 1}, {2.01f, 0.11f, 1.01f}},
      {"scaled", {1, 1, 1}, {2, 0.5f, 3}, {1.01f, 0.26f, 1.51f}},
      {"mirrored", {1, 2, 1}, {-1, 1, -2}, {0.51f, 1.01f, 1.01f}},
      {"smaller than the margin", {0.004f, 0.004f, 0.004f}, {1, 1, 1}, {0.012f, 0.012f, 0.012f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vector3> points = Corners(c.size);
    const BuiltShape built = BuildShape(HullOf(points), c.scale);
    ASSERT_TRUE(built.error.empty()) << built.error;
    ASSERT_NE(built.shape, nullptr);
    ASSERT_EQ(built.shape->getShapeType(), BOX_SHAPE_PROXYTYPE);
    const auto& box = static_cast<const btBoxShape&>(*built.shape);
    EXPECT_FLOAT_EQ(box.getMargin(), kHullMargin);
    const std::vector<float> reach = Reach(box);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(reach[i], c.reach[i % 3], 1e-5f) << "direction " << i;
    EXPECT_EQ(built.offset, Vector3(0, 0, 0));
  }
}

TEST(ShapeBuilderTest, PointsThatAreNotACentredBoxStayAHull) {
  const std::vector<Vector3> box = Corners({1, 1, 1});
  std::vector<Vector3> sevenCorners(box.begin(), box.begin() + 7);
  std::vector<Vector3> tetrahedron = {box[0], box[3], box[5], box[6]};
  std::vector<Vector3> withFaceCentre = box;
  withFaceCentre.push_back({0.5f, 0, 0});
  std::vector<Vector3> offCentre;
  for (const Vector3& p : box) offCentre.push_back(p + Vector3(0, 0.5f, 0));
  std::vector<Vector3> flat = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
  const struct {
    const char* what;
    const std::vector<Vector3>* points;
  } cases[] = {
      {"seven corners", &sevenCorners},
      {"a tetrahedron of corners", &tetrahedron},
      {"a point on a face", &withFaceCentre},
      {"a box off the origin", &offCentre},
      {"a flat square", &flat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BuiltShape built = BuildShape(HullOf(*c.points), {1, 1, 1});
    ASSERT_TRUE(built.error.empty()) << built.error;
    ASSERT_NE(built.shape, nullptr);
    EXPECT_EQ(built.shape->getShapeType(), CONVEX_HULL_SHAPE_PROXYTYPE);
  }
}

TEST(ShapeBuilderTest, ABoxHullWithRepeatedCornersOrTheCentreMovedIsStillABox) {
  // A cube mesh lists each corner once per face (24 vertices).
  std::vector<Vector3> meshVertices;
  for (int copy = 0; copy < 3; ++copy) {
    for (const Vector3& p : Corners({2, 1, 2})) meshVertices.push_back(p);
  }
  ColliderShape spec = HullOf(meshVertices);
  spec.center = {0, 0.5f, 1};
  const BuiltShape built = BuildShape(spec, {2, 2, 2});
  ASSERT_NE(built.shape, nullptr);
  ASSERT_EQ(built.shape->getShapeType(), BOX_SHAPE_PROXYTYPE);
  EXPECT_EQ(built.offset, Vector3(0, 1, 2)) << "the collider's centre moves with the scale";
  EXPECT_NEAR(Reach(*built.shape)[1], 1.01f, 1e-5f);
}

TEST(ShapeBuilderTest, AHugeBoxHullIsRefusedWithTheFix) {
  const std::vector<Vector3> points = Corners({1, 1, 1});
  const BuiltShape built = BuildShape(HullOf(points), {1e20f, 1, 1});
  EXPECT_EQ(built.shape, nullptr);
  EXPECT_NE(built.error.find("make them smaller"), std::string::npos) << built.error;
}

// A dropped piece rests where its hull did: its half height plus the hull's
// margin above the ground, whatever its size.
using ShapeRestTest = PhysicsFixture;

TEST_F(ShapeRestTest, ABoxPieceRestsAtItsHullsHeight) {
  Box("ground", {0, -0.5f, 0}, {60, 1, 60});
  const Vector3 sizes[] = {{1, 1, 1}, {0.9f, 0.9f, 0.9f}, {2, 0.5f, 1}, {0.3f, 1.8f, 0.3f}};
  std::vector<GameObject*> pieces;
  for (int i = 0; i < 4; ++i) {
    GameObject& go = world.CreateGameObject("piece " + std::to_string(i));
    go.transform().SetPosition({-15.0f + 10.0f * static_cast<float>(i), 2, 0});
    go.AddComponent<RigidBody>();
    go.AddComponent<MeshCollider>().SetBox(sizes[i]);
    pieces.push_back(&go);
  }
  world.StepFrames(200, 0.02f);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(pieces[static_cast<size_t>(i)]->name());
    EXPECT_NEAR(pieces[static_cast<size_t>(i)]->transform().position().y,
                sizes[i].y / 2 + kHullMargin, 0.002f);
  }
  // A second piece dropped on the first rests one hull's height higher.
  GameObject& top = world.CreateGameObject("top");
  top.transform().SetPosition({-15, 3, 0});
  top.AddComponent<RigidBody>();
  top.AddComponent<MeshCollider>().SetBox({1, 1, 1});
  world.StepFrames(200, 0.02f);
  EXPECT_NEAR(top.transform().position().y, 1 + 0.5f + 3 * kHullMargin, 0.004f);
}

}  // namespace
}  // namespace PhysicsTest
