#pragma once
// Renderer: draws a World from its main camera through a RenderBackend.
//
// Each frame (the World's Render hook) it reads what there is to draw into a
// RenderFrame and hands it to the backend:
//  - the enabled mesh views from the RenderRegistry, as a flat draw list
//    (shape, material, world matrix, colour) sorted into batches by shape
//    and material, so equal pieces share one instanced draw; views whose
//    bounding sphere is outside the camera's view and whose shadow cannot
//    fall into it are left out. Each batch lists its views in view first,
//    and keeps standing views (whose pose has not changed for
//    kFramesToStand frames) apart from moving ones, so that the backend can
//    keep the standing casters' shadow depth between frames;
//  - the camera: matrices, viewport, clear mode and background colour, the
//    sky colours (its Skybox's material, else the world's lighting sky box),
//    the world's fog, the sun and the area its shadow map covers;
//  - particles and trails as camera-facing sprite triangles;
//  - world text labels facing the camera;
//  - the interface: every drawn graphic of the canvases in drawing order
//    (images with their fill and shape, buttons with their interactable and
//    pressed tints, text labels), then the frame-time overlay when shown.
// The backend's statistics of the last frame feed the overlay.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/WorldService.hpp"
#include "platform/render/FrameStats.hpp"
#include "platform/render/RenderFrame.hpp"
#include "platform/render/TextLayout.hpp"

namespace Platform {

class Camera;
class FontAtlas;
class Graphic;
class RenderBackend;
class World;

struct RenderOptions {
  bool shadows = true;
  // How shadows are drawn when they are on (RenderFrame.hpp): Full by
  // default; StaticOnly or Blob spare a software renderer the moving casters
  // or the whole shadow map.
  ShadowQuality shadowQuality = ShadowQuality::Full;
  // One draw per mesh object instead of one per batch (benchmarks).
  bool drawEachObject = false;
  // The frame-time overlay (F3).
  bool showOverlay = false;
  // A warning drawn in the overlay's panel while set, overlay shown or not
  // (the app's "progress not saved").
  std::string notice;
};

class Renderer final : public WorldService {
 public:
  // The pressed look of a button's own image (colour times tint).
  static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1};
  // The look of a button that cannot be pressed: its colour greyed (its
  // brightness kept, darker, nearly opaque), so over any background it reads
  // as "disabled", not as a darker shade of the same button.
  static Color DisabledLook(const Color& color);

  // The font may be null: text is then not drawn.
  explicit Renderer(RenderBackend& backend, const FontAtlas* font = nullptr)
      : backend_(backend), font_(font) {}

  // Frames a view's pose and look must stay the same before it counts as a
  // standing shadow caster. Views start standing only on every such frame,
  // all together, so that pieces settling one by one do not make the kept
  // shadow depth be drawn again every frame.
  static constexpr int kFramesToStand = 30;
  // Blob shadows drawn at most per frame (the nearest batches' first).
  static constexpr int kMostBlobShadows = 512;

  // After every other service has drawn its part of the frame.
  int ServiceOrder() const override { return 1000; }
  void Render(World& world) override;

  // Reads the world into `frame` (cleared first), as Render does.
  void BuildFrame(World& world, RenderFrame& frame);
  const RenderFrame& lastFrame() const { return frame_; }
  const FrameStats& stats() const;

  RenderOptions& options() { return options_; }
  // The real seconds the last frame took, for the overlay (smoothed).
  void SetFrameSeconds(float seconds);
  float frameSeconds() const { return frameSeconds_; }
  // The overlay's lines: frame time, draw calls, object counts.
  std::string OverlayText() const;

 private:
  void GatherView(World& world, const Camera* camera, RenderFrame& frame) const;
  void GatherMeshes(World& world, RenderFrame& frame);
  void AppendBlobShadows(RenderFrame& frame, float ground);
  void SortNearestFirst(RenderFrame& frame);
  void GatherEffects(World& world, const Camera& camera, RenderFrame& frame);
  void GatherWorldText(World& world, const Camera& camera, RenderFrame& frame);
  void GatherInterface(World& world, RenderFrame& frame);
  void AppendGraphic(const Graphic& graphic, const Camera* camera, RenderFrame& frame);
  void AppendOverlay(RenderFrame& frame);

  RenderBackend& backend_;
  const FontAtlas* font_;
  RenderOptions options_;
  RenderFrame frame_;
  float frameSeconds_ = 0;

  // Scratch kept between frames so that a steady frame allocates nothing.
  struct BatchKey {
    MeshShape shape;
    const Material* material;
    friend bool operator==(const BatchKey&, const BatchKey&) = default;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
      return std::hash<const void*>()(k.material) * 31u + static_cast<size_t>(k.shape);
    }
  };
  std::unordered_map<BatchKey, int, BatchKeyHash> batchOf_;
  std::vector<int> itemBatch_;  // batch * 4 + run, or -1 when left out
  int frameCount_ = 0;
  std::vector<MeshBatch> unsorted_;
  std::vector<int> cursor_;                       // per batch and run
  std::vector<std::pair<float, int>> distances_;  // SortNearestFirst's scratch
  std::vector<MeshInstance> sorted_;
  std::vector<Graphic*> graphics_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<Vector3> trailLine_;
};

}  // namespace Platform
