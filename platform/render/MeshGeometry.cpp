/*
 * Builds the triangles of the built-in shapes from code, with no asset files. Build picks a
 * shape's builder, which adds vertices with their normals and then joins them by index through
 * AddQuad or AddTriangle. AddTriangle settles the winding from those normals, so builders may list
 * corners in either direction but must give normals that point out of the visible side. Vertices
 * are shared only where the normal is shared too; Welded drops that distinction and merges by
 * position.
 */
#include "platform/render/MeshGeometry.hpp"

#include <array>
#include <cmath>
#include <map>

namespace Platform {

namespace {

constexpr float kPi = 3.14159265358979f;
// One step is 15 degrees; more segments raise the vertex and triangle counts of the cylinder, cone
// and sphere together.
constexpr int kRoundSegments = 24;

// A ring of points on the circle of `radius` at height y, around y.
Vector3 OnCircle(float radius, float angle, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A flat disc facing `up` (+1 or -1 along y) at height y.
void AddDisc(MeshGeometry& mesh, float radius, float y, float up) {
  // The disc has its own vertices even where its rim meets a side wall, because the flat normal
  // differs from the wall's and the edge must stay sharp.
  const Vector3 normal(0, up, 0);
  const uint32_t centre = mesh.AddVertex({0, y, 0}, normal);
  uint32_t previous = 0;
  // Runs one step past the last segment to close the circle: 25 rim vertices, 24 triangles. The
  // first pass only sets previous.
  for (int i = 0; i <= kRoundSegments; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / kRoundSegments;
    const uint32_t v = mesh.AddVertex(OnCircle(radius, angle, y), normal);
    if (i > 0) mesh.AddTriangle(centre, previous, v);
    previous = v;
  }
}

}  // namespace

// Does not look for an equal vertex; a caller that wants sharing has to reuse the index.
uint32_t MeshGeometry::AddVertex(const Vector3& position, const Vector3& normal) {
  vertices_.push_back({position, normal});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// The indices must already exist, as they are not checked. Only the sign of the dot product
// matters, so the sum of the normals serves as well as their mean.
void MeshGeometry::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const MeshVertex& va = vertices_[a];
  const MeshVertex& vb = vertices_[b];
  const MeshVertex& vc = vertices_[c];
  const Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  const Vector3 wanted = va.normal + vb.normal + vc.normal;
  // Swapping two corners reverses the winding. With a result of 0, as for a triangle without area
  // or with zero normals, the given order stays.
  if (glm::dot(face, wanted) < 0) std::swap(b, c);
  indices_.insert(indices_.end(), {a, b, c});
}

// Splits along the diagonal from a to c, so corners given out of order would make the triangles
// overlap. Each half is oriented on its own.
void MeshGeometry::AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

// The first call builds every shape once to count its triangles, and later calls only read the
// table. A cube gives 12, a cylinder 24 * 2 for the side plus 24 for each disc, 96 in all.
int MeshGeometry::TriangleCountOf(MeshShape shape) {
  static const std::array<int, kMeshShapeCount> counts = [] {
    std::array<int, kMeshShapeCount> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = Build(static_cast<MeshShape>(i)).triangleCount();
    return c;
  }();
  // A negative value turns into a huge index here, so one test catches both ends; such values get
  // the cube's count, matching what Build gives them.
  const auto i = static_cast<size_t>(shape);
  return i < counts.size() ? counts[i] : counts[0];
}

// The first vertex at a position takes the next free index and later ones map to it. Positions
// must compare equal exactly: corners that differ by rounding stay separate.
MeshGeometry MeshGeometry::Welded() const {
  MeshGeometry welded;
  std::map<std::array<float, 3>, uint32_t> at;
  std::vector<uint32_t> remap(vertices_.size());
  for (size_t i = 0; i < vertices_.size(); ++i) {
    const Vector3& p = vertices_[i].position;
    auto [it, added] =
        at.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(welded.vertices_.size()));
    if (added) welded.vertices_.push_back({p, {0, 0, 0}});
    remap[i] = it->second;
  }
  welded.indices_.reserve(indices_.size());
  // Indices are copied in order rather than passed through AddTriangle, which keeps the winding;
  // the zero normals could not decide it again.
  for (uint32_t i : indices_) welded.indices_.push_back(remap[i]);
  return welded;
}

// The switch has no default, so a compiler can warn about a shape that is not listed. A value
// without a case ends up as the cube.
MeshGeometry MeshGeometry::Build(MeshShape shape) {
  switch (shape) {
    case MeshShape::Quad:
      return Quad();
    case MeshShape::Plane:
      return Plane();
    case MeshShape::Cylinder:
      return Cylinder();
    case MeshShape::Cone:
      return Cone();
    case MeshShape::Sphere:
      return Sphere();
    case MeshShape::Funnel:
      return Funnel();
    case MeshShape::FunnelBand:
      return FunnelBand();
    case MeshShape::Cube:
    case MeshShape::Named:
      break;
  }
  return Cube();
}

MeshGeometry MeshGeometry::Cube() {
  MeshGeometry mesh;
  // Each face: its normal and two axes spanning it.
  const Vector3 faces[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  // Four vertices per face, 24 in all, since each corner needs three different normals. Opposite
  // faces share the same two axes, so the corners of one run the wrong way round and AddTriangle
  // turns them.
  for (const auto& face : faces) {
    const Vector3 centre = face[0] * 0.5f;
    const Vector3 u = face[1] * 0.5f, v = face[2] * 0.5f;
    const uint32_t a = mesh.AddVertex(centre - u - v, face[0]);
    const uint32_t b = mesh.AddVertex(centre + u - v, face[0]);
    const uint32_t c = mesh.AddVertex(centre + u + v, face[0]);
    const uint32_t d = mesh.AddVertex(centre - u + v, face[0]);
    mesh.AddQuad(a, b, c, d);
  }
  return mesh;
}

MeshGeometry MeshGeometry::Quad() {
  MeshGeometry mesh;
  const Vector3 n(0, 0, -1);
  // C++ does not fix the order in which these four calls run. That can change the vertex
  // numbering, but each index still reaches its own corner.
  mesh.AddQuad(mesh.AddVertex({-0.5f, -0.5f, 0}, n), mesh.AddVertex({0.5f, -0.5f, 0}, n),
               mesh.AddVertex({0.5f, 0.5f, 0}, n), mesh.AddVertex({-0.5f, 0.5f, 0}, n));
  return mesh;
}

MeshGeometry MeshGeometry::Plane() {
  MeshGeometry mesh;
  const Vector3 n(0, 1, 0);
  mesh.AddQuad(mesh.AddVertex({-0.5f, 0, -0.5f}, n), mesh.AddVertex({0.5f, 0, -0.5f}, n),
               mesh.AddVertex({0.5f, 0, 0.5f}, n), mesh.AddVertex({-0.5f, 0, 0.5f}, n));
  return mesh;
}

MeshGeometry MeshGeometry::Cylinder() {
  MeshGeometry mesh;
  const float r = 0.5f;
  uint32_t prevLow = 0, prevHigh = 0;
  // The last pair of vertices repeats the first position at angle 2 pi, and each quad joins a pair
  // to the one before it. Normals point straight out, so the side shades as round.
  for (int i = 0; i <= kRoundSegments; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / kRoundSegments;
    const Vector3 n = OnCircle(1, angle, 0);
    const uint32_t low = mesh.AddVertex(OnCircle(r, angle, -1), n);
    const uint32_t high = mesh.AddVertex(OnCircle(r, angle, 1), n);
    if (i > 0) mesh.AddQuad(prevLow, low, high, prevHigh);
    prevLow = low;
    prevHigh = high;
  }
  AddDisc(mesh, r, 1, 1);
  AddDisc(mesh, r, -1, -1);
  return mesh;
}

MeshGeometry MeshGeometry::Cone() {
  MeshGeometry mesh;
  const float r = 0.5f, low = -0.5f, high = 0.5f;
  // The side leans back by the slope: normal (cos, r / h, sin) normalised.
  const float slope = r / (high - low);
  // Each segment has its own three vertices. The tip has no single normal, so every segment gives
  // it the one at its middle angle. With r 0.5 and height 1 the slope is 0.5, and (1, 0.5) is at
  // right angles to the side's edge (-0.5, 1).
  for (int i = 0; i < kRoundSegments; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / kRoundSegments;
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / kRoundSegments;
    const float am = 0.5f * (a0 + a1);
    const uint32_t b0 =
        mesh.AddVertex(OnCircle(r, a0, low), glm::normalize(OnCircle(1, a0, slope)));
    const uint32_t b1 =
        mesh.AddVertex(OnCircle(r, a1, low), glm::normalize(OnCircle(1, a1, slope)));
    const uint32_t tip = mesh.AddVertex({0, high, 0}, glm::normalize(OnCircle(1, am, slope)));
    mesh.AddTriangle(b0, b1, tip);
  }
  AddDisc(mesh, r, low, -1);
  return mesh;
}

// A grid of 13 rings with 25 points each, from the top pole (polar 0) to the bottom one. On a
// sphere the normal is the unit direction, so the position is just half of it.
MeshGeometry MeshGeometry::Sphere() {
  MeshGeometry mesh;
  const int rings = 12, segments = kRoundSegments;
  std::vector<uint32_t> grid;
  for (int ring = 0; ring <= rings; ++ring) {
    const float polar = kPi * static_cast<float>(ring) / rings;
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2 * kPi * static_cast<float>(s) / segments;
      const Vector3 n(std::sin(polar) * std::cos(angle), std::cos(polar),
                      std::sin(polar) * std::sin(angle));
      grid.push_back(mesh.AddVertex(n * 0.5f, n));
    }
  }
  const int row = segments + 1;
  for (int ring = 0; ring < rings; ++ring) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = grid[static_cast<size_t>(ring * row + s)];
      const uint32_t b = grid[static_cast<size_t>(ring * row + s + 1)];
      const uint32_t c = grid[static_cast<size_t>((ring + 1) * row + s + 1)];
      const uint32_t d = grid[static_cast<size_t>((ring + 1) * row + s)];
      // At the top pole a and b fall together, and at the bottom one c and d do, so the triangle
      // without area is left out there. That leaves 24 * 22 = 528 triangles.
      if (ring > 0) mesh.AddTriangle(a, b, c);
      if (ring < rings - 1) mesh.AddTriangle(a, c, d);
    }
  }
  return mesh;
}

namespace {

// A tube around y from height 0 to 1 whose radius `radiusAt(h, angle)` gives,
// drawn from both sides: the camera looks into the funnel from above, so its
// inside shows as much as its outside.
template <typename RadiusAt>
MeshGeometry RibbedTube(RadiusAt radiusAt) {
  MeshGeometry mesh;
  const int rings = 16, segments = 32;
  // The whole grid is built twice, with outward and then inward normals. The negated normals make
  // AddTriangle reverse the winding, so back-face culling keeps one of the two layers from either
  // side.
  for (float side : {1.0f, -1.0f}) {
    std::vector<uint32_t> grid;
    for (int ring = 0; ring <= rings; ++ring) {
      const float h = static_cast<float>(ring) / rings;
      for (int s = 0; s <= segments; ++s) {
        const float angle = 2 * kPi * static_cast<float>(s) / segments;
        const float r = radiusAt(h, angle);
        const float dr = (radiusAt(std::min(1.0f, h + 0.01f), angle) -
                          radiusAt(std::max(0.0f, h - 0.01f), angle)) /
                         0.02f;
        // Where the tube widens with height, dr is positive and the outer normal tips downwards.
        // The change of radius around the ring does not enter it.
        const Vector3 n = glm::normalize(OnCircle(1, angle, -dr)) * side;
        grid.push_back(mesh.AddVertex(OnCircle(r, angle, h), n));
      }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
      for (int s = 0; s < segments; ++s) {
        mesh.AddQuad(grid[static_cast<size_t>(ring * row + s)],
                     grid[static_cast<size_t>(ring * row + s + 1)],
                     grid[static_cast<size_t>((ring + 1) * row + s + 1)],
                     grid[static_cast<size_t>((ring + 1) * row + s)]);
      }
    }
  }
  return mesh;
}

// Ribs that wind around the tube as it rises, so that turning it about y
// reads as a swirl.
float Ribbed(float base, float h, float angle, float depth) {
  // The number of ribs must be whole, or the radius at angle 2 pi would not meet the one at 0. The
  // twist shifts the wave by 2.5 periods from foot to top, which with 5 ribs is half a turn around
  // the tube.
  constexpr float kRibs = 5, kTwist = 2.5f;
  return base * (1 + depth * std::sin(kRibs * angle + kTwist * 2 * kPi * h));
}

}  // namespace

MeshGeometry MeshGeometry::Funnel() {
  // Narrow at the foot, flaring towards the top.
  return RibbedTube([](float h, float angle) {
    // The base radius is 0.15 at the foot, 0.22 at half height and 0.5 at the top; the ribs move
    // it by up to 9 percent either way.
    return Ribbed(0.15f + 0.35f * h * h * (0.6f + 0.4f * h), h, angle, 0.09f);
  });
}

MeshGeometry MeshGeometry::FunnelBand() {
  // One band of a funnel stacked from several: it widens steadily by the
  // same ratio as it rises, so a band whose foot is as wide as the top of
  // the band below continues it. The ribs fade out towards both rims, which
  // are plain circles, so neighbouring bands meet without teeth.
  return RibbedTube([](float h, float angle) {
    // The fade is 0 at h 0 and 1 and is capped at 1 in between, so ribs have full depth from about
    // h 0.21 to 0.79.
    const float fade = std::min(1.0f, 6 * h * (1 - h));
    // The radius goes from 0.35 to 0.5, so a band scaled to 0.7 of the width of the one above has
    // a top of 0.35 and meets its foot.
    return Ribbed(0.35f + 0.15f * h, h, angle, 0.12f * fade);
  });
}

}  // namespace Platform
