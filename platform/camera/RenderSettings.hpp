#pragma once
// RenderSettings: the world's render settings record (global fog and the
// lighting sky box), one per World.
//
// Levels switch fog on and off and set its look when they start; the renderer
// reads the record each frame. RenderSettings::Current() is the current
// World's record; RenderSettings::Of(world) any World's. Distances are world
// units from the camera; FogFactor gives the share of a surface's own colour
// that survives at a distance (1 = no fog, 0 = all fog colour), the same
// formula the renderer's shaders use.
#include <cstdint>
#include <memory>

#include "platform/camera/Color.hpp"
#include "platform/core/WorldService.hpp"

namespace Platform {

class Material;
class World;

// Values as stored in level files (a 32-bit integer); other values are kept
// as given and draw no fog.
enum class FogMode : int32_t {
  Linear = 1,              // from fogStartDistance (clear) to fogEndDistance (full)
  Exponential = 2,         // exp(-density * d)
  ExponentialSquared = 3,  // exp(-(density * d)^2)
};

class RenderSettings final : public WorldService {
 public:
  static RenderSettings& Current();
  static RenderSettings& Of(World& world);

  bool fog() const { return fog_; }
  void SetFog(bool on) { fog_ = on; }
  FogMode fogMode() const { return fogMode_; }
  void SetFogMode(FogMode mode) { fogMode_ = mode; }
  const Color& fogColor() const { return fogColor_; }
  void SetFogColor(const Color& color) { fogColor_ = color; }
  float fogDensity() const { return fogDensity_; }
  void SetFogDensity(float density) { fogDensity_ = density; }
  float fogStartDistance() const { return fogStart_; }
  void SetFogStartDistance(float distance) { fogStart_ = distance; }
  float fogEndDistance() const { return fogEnd_; }
  void SetFogEndDistance(float distance) { fogEnd_ = distance; }

  // The sky box lighting and cameras without their own sky box use.
  const std::shared_ptr<Material>& skybox() const { return skybox_; }
  void SetSkybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

  // In [0, 1]; 1 when fog is off or the mode is not one of FogMode's.
  float FogFactor(float distance) const;

 private:
  bool fog_ = false;
  FogMode fogMode_ = FogMode::ExponentialSquared;
  Color fogColor_{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity_ = 0.01f;
  float fogStart_ = 0.0f;
  float fogEnd_ = 300.0f;
  std::shared_ptr<Material> skybox_;
};

}  // namespace Platform
