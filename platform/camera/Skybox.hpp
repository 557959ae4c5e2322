#pragma once
// Skybox: the sky box a camera clears with when its clear flags say Skybox.
//
// Sits on the camera's object; the level set-up swaps its material. The
// material is a shared asset (see platform/render/Material.hpp): the camera
// layer only holds it, the renderer reads it. An empty material means the
// renderer falls back to the world's lighting sky box (RenderSettings).
#include <memory>
#include <utility>

#include "platform/core/Component.hpp"

namespace Platform {

class Material;

class Skybox final : public Component {
 public:
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace Platform
