#pragma once
// A mesh collider, simulated as the convex hull of the mesh's vertices (local
// units, scaled by the object's world scale; `center` shifts them). Concave
// meshes are wrapped by their hull, which is what a moving piece needs.
//
// Without vertices the collider is left out of physics with an error line;
// SetBox is the shorthand for the eight corners of a box.
#include <vector>

#include "platform/physics/Collider.hpp"

namespace Platform {

class MeshCollider final : public Collider {
 public:
  const std::vector<Vector3>& points() const { return points_; }
  void SetPoints(std::vector<Vector3> points);
  // The hull of a box of this size (full edge lengths) around the centre.
  void SetBox(const Vector3& size);

  ColliderShape shape() const override;

 private:
  std::vector<Vector3> points_;
};

}  // namespace Platform
