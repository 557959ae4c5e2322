/*
 * Keeps an object's choice of mesh, a primitive or a name, and enters and leaves the World's
 * RenderRegistry as it is enabled and disabled.
 */
#include "platform/render/MeshRenderer.hpp"

#include "platform/core/World.hpp"
#include "platform/render/RenderRegistry.hpp"

namespace Platform {

const std::string& MeshRenderer::meshName() const {
  // Indexed by the enum's value, so the order here must follow MeshKind.
  static const std::string kNames[] = {"Cube", "Quad", "Cylinder", "Sphere"};
  return kind_ == MeshKind::Named ? meshName_ : kNames[static_cast<int>(kind_)];
}

void MeshRenderer::SetMesh(MeshKind primitive) {
  kind_ = primitive;
  meshName_.clear();
}

void MeshRenderer::SetMesh(std::string namedMesh) {
  kind_ = MeshKind::Named;
  meshName_ = std::move(namedMesh);
}

void MeshRenderer::OnEnable() { RenderRegistry::Of(world()).Add(*this); }

void MeshRenderer::OnDisable() {
  if (auto* registry = world().FindService<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace Platform
