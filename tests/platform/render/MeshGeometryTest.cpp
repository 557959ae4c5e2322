// The built-in meshes: every triangle faces the way its normals point, so
// back-face culling keeps exactly the outside of each shape, and the shapes
// have the sizes MeshView promises.
#include <gtest/gtest.h>

#include "platform/render/MeshGeometry.hpp"

using namespace Platform;

namespace {

struct ShapeCase {
  MeshShape shape;
  const char* name;
  Vector3 min, max;  // bounds
  bool closed;       // every face points away from the centre
};

TEST(MeshGeometryTest, TrianglesFaceAlongTheirNormalsAndOutOfClosedShapes) {
  const ShapeCase cases[] = {
      {MeshShape::Cube, "cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {MeshShape::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
      {MeshShape::Plane, "plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false},
      {MeshShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
      {MeshShape::Cone, "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {MeshShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {MeshShape::Funnel, "funnel", {-0.6f, 0, -0.6f}, {0.6f, 1, 0.6f}, false},
      {MeshShape::FunnelBand, "funnel band", {-0.6f, 0, -0.6f}, {0.6f, 1, 0.6f}, false},
  };
  for (const ShapeCase& c : cases) {
    const MeshGeometry mesh = MeshGeometry::Build(c.shape);
    ASSERT_GT(mesh.triangleCount(), 0) << c.name;
    EXPECT_EQ(MeshGeometry::TriangleCountOf(c.shape), mesh.triangleCount()) << c.name;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    int wrong = 0, inward = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      const MeshVertex &a = v[idx[t]], &b = v[idx[t + 1]], &d = v[idx[t + 2]];
      const Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++wrong;
      const Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
      if (c.closed && glm::dot(face, centroid) <= 0) ++inward;
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
    Vector3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& p : v) {
      EXPECT_NEAR(glm::length(p.normal), 1, 1e-4f) << c.name;
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(lo[k], c.min[k] - 1e-4f) << c.name << " axis " << k;
      EXPECT_LE(hi[k], c.max[k] + 1e-4f) << c.name << " axis " << k;
    }
  }
  // The funnel widens upwards: narrow at its foot, full width at the top.
  float footRadius = 0, topRadius = 0;
  const MeshGeometry funnel = MeshGeometry::Build(MeshShape::Funnel);
  for (const MeshVertex& p : funnel.vertices()) {
    const float r = glm::length(Vector2(p.position.x, p.position.z));
    if (p.position.y < 0.01f) footRadius = std::max(footRadius, r);
    if (p.position.y > 0.99f) topRadius = std::max(topRadius, r);
  }
  EXPECT_LT(footRadius, 0.2f);
  EXPECT_GT(topRadius, 0.45f);
}

TEST(MeshGeometryTest, AFunnelBandContinuesTheBandBelowIt) {
  // Stacked bands make the tornado: scaled by 1/0.7 per band, a band's foot
  // must meet the top of the one below, so the mean radius at the foot is
  // 0.7 of the top's.
  const MeshGeometry band = MeshGeometry::Build(MeshShape::FunnelBand);
  float foot = 0, top = 0;
  int feet = 0, tops = 0;
  for (const MeshVertex& p : band.vertices()) {
    const float r = glm::length(Vector2(p.position.x, p.position.z));
    if (p.position.y < 0.001f) foot += r, ++feet;
    if (p.position.y > 0.999f) top += r, ++tops;
  }
  ASSERT_GT(feet, 0);
  ASSERT_GT(tops, 0);
  EXPECT_NEAR(foot / static_cast<float>(feet), 0.35f, 0.01f);
  EXPECT_NEAR(top / static_cast<float>(tops), 0.5f, 0.01f);
}

}  // namespace
