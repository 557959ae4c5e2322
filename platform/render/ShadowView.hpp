#pragma once
// ShadowView: where the sun's shadow map lies in one frame, and which shadow
// casters can matter to it. Worked out once per frame by the Renderer (its
// culling) and read by the backends (the sun's matrix, the static cache).
//
// The map is a square of half-size `radius` across the sunlight around the
// shadow focus, from 2 radii before the focus to 2 behind it. Its position is
// snapped to whole texels (across and along the sunlight) and its radius to
// steps of 1/32 of an octave, so that a camera that does not move, or moves
// by less than a texel, gives the very same map: the depth of the standing
// casters can then be kept between frames (StaticShadowCache).
//
// A caster matters when its bounding sphere, swept along the sunlight to the
// far end of the map, reaches into the camera's view and into the map: only
// then can its shadow fall on something seen. That is the view swept along
// the sun, tested plane by plane (conservative: a sphere near a frustum's
// edge may be kept without shading anything).
#include <cstdint>

#include "platform/core/Math.hpp"

namespace Platform {

struct SceneView;

// What the kept static depth was drawn for: the snapped map and camera, and
// the version of the set of static casters. Equal keys, equal static depth.
struct StaticShadowKey {
  int64_t texelX = 0, texelY = 0, texelZ = 0;
  float radius = 0;
  Matrix4x4 cameraView{0.0f};
  Matrix4x4 cameraProjection{0.0f};
  uint64_t casterVersion = 0;
  bool valid = false;
  friend bool operator==(const StaticShadowKey&, const StaticShadowKey&) = default;
};

class ShadowView {
 public:
  // Side of the square shadow map in texels.
  static constexpr int kMapSize = 1024;

  ShadowView() = default;
  ShadowView(const SceneView& view, uint64_t staticCasterVersion);

  // World to the sun's clip space (left-handed like the camera).
  const Matrix4x4& sunViewProjection() const { return sunViewProjection_; }
  float radius() const { return radius_; }
  const StaticShadowKey& staticKey() const { return key_; }

  // Whether a caster with this bounding sphere may shade something seen.
  bool Matters(const Vector3& centre, float sphereRadius) const;

 private:
  Matrix4x4 sunView_{1.0f};
  Matrix4x4 sunViewProjection_{1.0f};
  float radius_ = 1;
  Vector3 sun_{0, -1, 0};
  Vector4 planes_[6]{};  // the camera's frustum, normals inwards and unit length
  StaticShadowKey key_;
};

// How this frame's shadow map comes about (StaticShadowCache::Decide).
enum class ShadowDraw {
  Kept,     // the kept static depth holds this frame's key: copy it, add the moving casters
  KeepNew,  // draw the static casters into the kept depth first (the key held for two frames)
  Whole,    // the key changes every frame (a moving camera): draw every caster
            // into this frame's map at once, keeping nothing
};

// The shadow map's kept static depth on the backend's side: says when it
// must be drawn again, and counts how often it was.
class StaticShadowCache {
 public:
  ShadowDraw Decide(const StaticShadowKey& key) {
    const bool sameAsLastFrame = key.valid && key == last_;
    last_ = key;
    if (key.valid && key == kept_) return ShadowDraw::Kept;
    ++draws_;
    if (!sameAsLastFrame) return ShadowDraw::Whole;
    kept_ = key;
    return ShadowDraw::KeepNew;
  }
  // The kept depth is lost (frames without shadows).
  void Forget() { kept_ = last_ = StaticShadowKey{}; }
  // How many frames drew the static casters (KeepNew or Whole).
  int draws() const { return draws_; }

 private:
  StaticShadowKey kept_, last_;
  int draws_ = 0;
};

}  // namespace Platform
