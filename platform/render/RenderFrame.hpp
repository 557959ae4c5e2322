#pragma once
// RenderFrame: everything one frame draws, gathered by the Renderer from a
// World and handed to a RenderBackend. No GL here: a backend turns it into
// draws (GlRenderBackend) or only counts them (NullRenderBackend).
//
// Passes, in drawing order:
//   clear      the camera's solid colour, or the sky gradient (sky box);
//   shadow     the opaque batches into the sun's shadow map;
//   scene      the mesh batches, opaque first, then the transparent ones;
//   effects    particles and trails (blended, depth tested, not written);
//   worldText  labels in the scene facing the camera;
//   interface  the canvases and the overlay, in screen pixels, on top.
// Meshes come as batches: every instance of one mesh shape with one material
// is one batch, a range of `instances`. Effects, labels and the interface
// are flat lists of sprite triangles.
#include <limits>
#include <vector>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Color.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/core/Math.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ShadowView.hpp"

namespace Platform {

class FontAtlas;
class Material;

struct MeshInstance {
  Matrix4x4 world{1.0f};
  Vector4 color{1, 1, 1, 1};
};

// A batch's instances come in four runs, so that each pass draws one range
// of them:
//   moving, not in view but may shade it      movingOutOfView
//   moving, in view                           movingInView
//   standing still (static), in view          standingInView
//   static, not in view but may shade it      the rest
// The lit pass draws the two in view; the kept static shadow depth the two
// static runs; each frame's shadow pass the two moving runs. Batches that
// cast no shadow hold only instances in view.
struct MeshBatch {
  MeshShape shape = MeshShape::Cube;
  const Material* material = nullptr;  // the key; null is the default material
  int first = 0;                       // index into RenderFrame::instances
  int count = 0;
  int movingOutOfView = 0;
  int movingInView = 0;
  int standingInView = 0;
  int firstInView() const { return first + movingOutOfView; }
  int inView() const { return movingInView + standingInView; }
  int moving() const { return movingOutOfView + movingInView; }
  int firstStatic() const { return first + moving(); }
  int staticCount() const { return count - moving(); }
  bool transparent = false;  // colour alpha below 1: blended
  // Opaque batches and blended ones thick enough to shade the ground (alpha
  // kShadowAlpha or more: the tornado's funnel, not a glass pane) go into
  // the shadow map; planes never do (the ground shades nothing).
  bool castsShadow = true;
  static constexpr float kShadowAlpha = 0.6f;
  // The height of the highest instance drawn: planes are drawn highest
  // first, so a lot lying on the ground hides the ground under it from
  // shading.
  float top = -std::numeric_limits<float>::infinity();
};

// How a sprite triangle is filled (the `mode` of its vertices).
enum class SpriteFill : int {
  Solid = 0,    // the colour
  Disc = 1,     // a smooth-edged disc inside the uv square (joystick, dots)
  Glyph = 2,    // the font atlas's coverage at uv, times the colour
  SoftDot = 3,  // a disc fading to its edge (particles)
};

struct SpriteVertex {
  Vector3 position;  // world units, or screen pixels in the interface pass
  Vector2 uv;
  Vector4 color;
  float fill;  // a SpriteFill
};

// How the sun's shadows are drawn. A software renderer (llvmpipe) pays for
// every triangle of the shadow pass on the main thread, so a game may trade
// shadows for frame time:
//   Full        the shadow map: the standing casters' depth kept between
//               frames, the moving ones drawn on top of a copy each frame;
//   StaticOnly  the kept depth of the standing casters alone (buildings and
//               standing pieces shade; flying pieces and the funnel do not);
//   Blob        no shadow map: a soft dark disc on the ground under each
//               moving caster in view.
enum class ShadowQuality { Full, StaticOnly, Blob };

struct FogParameters {
  bool enabled = false;
  FogMode mode = FogMode::ExponentialSquared;
  Color color{0.5f, 0.5f, 0.5f, 1};
  float density = 0.01f;
  float start = 0;
  float end = 300;
};

struct SceneView {
  bool hasCamera = false;  // without a camera only the interface is drawn
  Matrix4x4 view{1.0f};
  Matrix4x4 projection{1.0f};
  Vector3 cameraPosition{0, 0, 0};
  Vector3 cameraForward{0, 0, 1};
  Rect viewport{0, 0, 1, 1};  // screen pixels
  ClearMode clearMode = ClearMode::SolidColor;
  Color background{0, 0, 0, 1};
  Color skyTop{0.35f, 0.6f, 0.95f, 1};
  Color skyHorizon{0.8f, 0.9f, 1, 1};
  FogParameters fog;
  // Direction the sunlight travels (down and across the city).
  Vector3 sunDirection{-0.35f, -0.85f, 0.4f};
  // Together they light a surface facing up at about its own colour, so
  // roofs keep their colour instead of washing out to white.
  Color sunColor{0.64f, 0.62f, 0.58f, 1};
  Color ambientSky{0.46f, 0.49f, 0.56f, 1};
  Color ambientGround{0.28f, 0.26f, 0.24f, 1};
  bool shadows = true;
  ShadowQuality shadowQuality = ShadowQuality::Full;
  // The area the shadow map covers: a sphere around what the camera looks at.
  Vector3 shadowFocus{0, 0, 0};
  float shadowRadius = 40;
  // The shadow map's placement and cull, worked out from the above (with
  // shadows and a camera).
  ShadowView shadow;
};

struct RenderFrame {
  int screenWidth = 1;
  int screenHeight = 1;
  SceneView view;
  std::vector<MeshInstance> instances;
  std::vector<MeshBatch> batches;
  std::vector<SpriteVertex> effects;
  std::vector<SpriteVertex> worldText;
  std::vector<SpriteVertex> interface;
  // The atlas the Glyph sprites sample; may be null (no text drawn).
  const FontAtlas* font = nullptr;
  // One draw per mesh instance instead of one per batch (to measure what
  // instancing saves).
  bool drawEachObject = false;
  // Counted into FrameStats; the backend adds its draws and triangles.
  int meshObjects = 0;
  int particles = 0;
  int trails = 0;
  int worldTexts = 0;
  int interfaceItems = 0;

  void Clear() {
    instances.clear();
    batches.clear();
    effects.clear();
    worldText.clear();
    interface.clear();
    meshObjects = particles = trails = worldTexts = interfaceItems = 0;
  }
};

}  // namespace Platform
