#pragma once
// Material: how a surface looks, shared by everything drawn with it.
//
// A material is an asset, not a scene thing: renderers, sky boxes and the
// render settings hold it by std::shared_ptr, and it lives as long as its
// last holder. The renderer batches equal meshes with the same material into
// one instanced draw, so share materials rather than copying them. The
// colour multiplies the texture (white keeps the texture as it is); an empty
// texture name means no texture.
#include <memory>
#include <string>

#include "platform/camera/Color.hpp"

namespace Platform {

class Material {
 public:
  explicit Material(std::string name = "Default-Material", Color color = Color::white(),
                    std::string textureName = {})
      : name_(std::move(name)), color_(color), textureName_(std::move(textureName)) {}

  static std::shared_ptr<Material> Create(std::string name, Color color = Color::white(),
                                          std::string textureName = {}) {
    return std::make_shared<Material>(std::move(name), color, std::move(textureName));
  }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // A texture resource path without extension, or empty.
  const std::string& textureName() const { return textureName_; }
  void SetTextureName(std::string name) { textureName_ = std::move(name); }
  bool hasTexture() const { return !textureName_.empty(); }

 private:
  std::string name_;
  Color color_;
  std::string textureName_;
};

}  // namespace Platform
