#pragma once
// MeshView: draws one mesh at its object's transform with a material.
//
// The mesh is one of the built-in primitives (unit sized and centred on the
// origin, as the usual engine primitives: a 1x1x1 cube, a 1x1 quad facing -z,
// a cylinder of height 2 and diameter 1 along y, a sphere of diameter 1; and
// ours: a cone of height 1 and base diameter 1 pointing up +y, a 1x1 plane
// lying on xz facing +y, and the tornado's funnel, an open ribbed tube from
// y 0 (diameter 0.3) to y 1 (diameter 1) seen from inside and outside, and
// one band of a stacked funnel, a ribbed tube from y 0 (diameter 0.7) to y 1
// (diameter 1), also seen from both sides) or a mesh named by its resource
// path (drawn as a cube until named meshes load). Without a material the
// renderer uses its default white one. Listed in the World's RenderRegistry
// while enabled on an active object.
#include <memory>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Material;

// New shapes are added after Named so stored values keep their meaning.
enum class MeshShape { Cube, Quad, Cylinder, Sphere, Named, Cone, Plane, Funnel, FunnelBand };
inline constexpr int kMeshShapeCount = 9;

class MeshView final : public Component {
 public:
  MeshView() = default;
  explicit MeshView(MeshShape kind, std::shared_ptr<Material> material = nullptr)
      : kind_(kind), material_(std::move(material)) {}

  MeshShape meshKind() const { return kind_; }
  // The resource path of a named mesh; the primitive's name otherwise.
  const std::string& meshName() const;
  void SetMesh(MeshShape primitive);
  void SetMesh(std::string namedMesh);

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  friend class Renderer;
  MeshShape kind_ = MeshShape::Cube;
  std::string meshName_;
  std::shared_ptr<Material> material_;
  int registryIndex_ = -1;
  // The renderer's record for the kept shadow depth: the pose and look it
  // drew last, how many frames they have stayed the same, and whether it
  // counts the view as a standing (static) caster.
  Matrix4x4 drawnPose_{0.0f};
  MeshShape drawnShape_ = MeshShape::Cube;
  bool drawnCaster_ = false;
  bool standing_ = false;
  int stillFrames_ = 0;
};

}  // namespace Platform
