#pragma once
// A level asset: the template that builds the level's objects and how the
// level looks (camera clear, sky boxes, fog). The asset's name is the
// level's identity in the list of recently completed levels, so two assets
// must not share a name.
//
// Assets are made by the content loader and live for the whole run; the
// level lists of LevelManager and the "InitLevel" payload point at them.
#include <memory>
#include <string>

#include "base/levels/FogSettings.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/Template.hpp"

namespace Platform {
class GameObject;
class Material;
}  // namespace Platform

namespace Vantorel::Helpers {

class Level {
 public:
  virtual ~Level() = default;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // The asset's name (not the template's).
  const std::string& name() const { return name_; }

  // Builds a fresh instance of prefab_Level at the world origin with no
  // rotation, in the current World, and returns its root. Null when the
  // asset has no template (invalid level data; the caller reports it).
  Platform::GameObject* InitializeLevel() const;

  // The level's content; the template's root carries a LevelActor.
  Platform::Template prefab_Level;
  // The main camera clears to a solid colour, animated to cameraSolidColor.
  bool changeSolidColor = false;
  Platform::Color cameraSolidColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The main camera clears with a sky box drawn with skyboxMaterial.
  bool changeSkyboxMaterial = false;
  std::shared_ptr<Platform::Material> skyboxMaterial;
  // The scene's lighting sky box is replaced.
  bool changeLightningSkyboxMaterial = false;
  std::shared_ptr<Platform::Material> lightningSkyboxMaterial;
  // Global fog on while this level is played, with fogSettings.
  bool useFog = false;
  Models::FogSettings fogSettings;

 protected:
  explicit Level(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace Vantorel::Helpers
