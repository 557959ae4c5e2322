/*
 * Holds a view's mesh choice, a built-in shape or a name, and keeps the view in the RenderRegistry
 * between enable and disable.
 */
#include "platform/render/MeshView.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

const std::string& MeshView::meshName() const {
  // The empty entry fills the slot of Named, value 4, so that Cone, value 5, finds its name at
  // index 5.
  static const std::string kNames[kMeshShapeCount] = {"Cube", "Quad",  "Cylinder", "Sphere",    "",
                                                      "Cone", "Plane", "Funnel",   "FunnelBand"};
  return kind_ == MeshShape::Named ? meshName_ : kNames[static_cast<int>(kind_)];
}

void MeshView::SetMesh(MeshShape primitive) {
  kind_ = primitive;
  meshName_.clear();
}

void MeshView::SetMesh(std::string namedMesh) {
  kind_ = MeshShape::Named;
  meshName_ = std::move(namedMesh);
}

void MeshView::OnEnable() {
  RenderRegistry::Of(world()).Add(*this);
}

void MeshView::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace Platform
