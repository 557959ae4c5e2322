#pragma once
// MeshGeometry: the triangles of one built-in mesh shape, on the CPU.
//
// Vertices carry a position and a normal; triangles are indexed. Every
// triangle is wound so that its front face is the side its normals point to,
// in the world's left-handed axes (the renderer culls with glFrontFace(GL_CW),
// see Camera.hpp): for corners a, b, c, cross(b - a, c - a) points out of the
// front. Build() gives the shapes described in MeshView.hpp; a named mesh
// builds as a cube until named meshes are loaded.
#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/render/MeshView.hpp"

namespace Platform {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
};

class MeshGeometry {
 public:
  static MeshGeometry Build(MeshShape shape);
  // Triangles of Build(shape), remembered after the first ask.
  static int TriangleCountOf(MeshShape shape);

  // The same triangles over one vertex per distinct position (normals left
  // zero): for depth-only drawing, where a cube needs 8 vertices, not 24.
  MeshGeometry Welded() const;

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  // Adds a vertex and gives its index.
  uint32_t AddVertex(const Vector3& position, const Vector3& normal);
  // Adds the triangle, flipped if needed so its front faces along the
  // corners' mean normal.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles over a, b, c, d (in order around the quad).
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

 private:
  static MeshGeometry Cube();
  static MeshGeometry Quad();
  static MeshGeometry Plane();
  static MeshGeometry Cylinder();
  static MeshGeometry Cone();
  static MeshGeometry Sphere();
  static MeshGeometry Funnel();
  static MeshGeometry FunnelBand();

  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace Platform
