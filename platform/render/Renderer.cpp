/*
 * Turns a World into a RenderFrame once a frame and hands it to the backend. The camera's view is
 * gathered first, because the culling, the shadow placement and the blob shadows read it; meshes,
 * effects, labels, interface and overlay follow, each appending to its own part of the frame.
 * Meshes take several passes over the same registry list, which must not change between them,
 * since scratch arrays are matched to it by index. Those arrays are members, so their memory is
 * reused from frame to frame, and one Renderer can build only one frame at a time.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/camera/Skybox.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/render/TrailRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasRegistry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/WorldText.hpp"

namespace Platform {

namespace {

// Two triangles over corners in order bottom-left, bottom-right, top-right,
// top-left, with the uv square's matching corners.
void AppendQuad(std::vector<SpriteVertex>& out, const Vector3 (&p)[4], const Vector2 (&uv)[4],
                const Vector4& color, SpriteFill fill) {
  // The fill is stored in every vertex, so quads filled in different ways can share one list. The
  // two triangles share the diagonal from corner 0 to corner 2.
  const float f = static_cast<float>(fill);
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], uv[i], color, f});
}

void AppendQuad(std::vector<SpriteVertex>& out, const Vector3 (&p)[4], const Vector4& color,
                SpriteFill fill) {
  static const Vector2 kSquare[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  AppendQuad(out, p, kSquare, color, fill);
}

// Corner `i` counts as in AppendQuad: 1 and 2 are the right side, 2 and 3 the top. BoxCorner uses
// the same order, so position and uv of a glyph always match.
Vector2 UvCorner(const GlyphQuad& g, int i) {
  return {i == 1 || i == 2 ? g.uvMax.x : g.uvMin.x, i >= 2 ? g.uvMax.y : g.uvMin.y};
}
Vector2 BoxCorner(const Vector2& min, const Vector2& max, int i) {
  return {i == 1 || i == 2 ? max.x : min.x, i >= 2 ? max.y : min.y};
}

// The shapes an Image's sprite name asks for ("Circle", "JoystickKnob",
// "RoundedRect", "RoundPanel"...); other names draw a rectangle until
// sprite pictures are loaded.
enum class SpriteShape { Rectangle, Circle, Rounded };

SpriteShape ShapeOf(const std::string& sprite) {
  std::string lower(sprite);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold in a non-ASCII name.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Tested before "round", so a name holding both, such as "RoundCircle", becomes a circle.
  if (lower.find("circle") != std::string::npos || lower.find("knob") != std::string::npos)
    return SpriteShape::Circle;
  if (lower.find("round") != std::string::npos) return SpriteShape::Rounded;
  return SpriteShape::Rectangle;
}

// Bounding sphere radius of each unit shape about its origin.
float ShapeRadius(MeshShape shape) {
  // The radii are rounded up, so that culling never drops a shape whose edge still shows: half the
  // diagonal of a unit cube is 0.866, given as 0.87, and that of a unit square 0.707, given as
  // 0.71.
  switch (shape) {
    case MeshShape::Cylinder:
      return 1.12f;
    case MeshShape::Funnel:
      return 1.17f;
    case MeshShape::FunnelBand:
      return 1.15f;
    case MeshShape::Sphere:
      return 0.5f;
    case MeshShape::Quad:
    case MeshShape::Plane:
    case MeshShape::Cone:
      return 0.71f;
    default:
      return 0.87f;
  }
}

// Whether a bounding sphere touches the camera's view.
class ViewCulling {
 public:
  // Takes the six planes straight from the combined matrix. A point is inside when its clip x, y
  // and z lie between -w and w, so the fourth row plus or minus each of the other three gives a
  // plane whose positive side is inside.
  explicit ViewCulling(const SceneView& view) {
    const Matrix4x4 m = glm::transpose(view.projection * view.view);  // rows as columns
    for (int k = 0; k < 3; ++k) {
      planes_[2 * k] = m[3] + m[k];
      planes_[2 * k + 1] = m[3] - m[k];
    }
    // Dividing by the normal's length makes the plane value a distance in world units, which Sees
    // needs to compare it with a radius.
    for (Vector4& p : planes_) p /= glm::length(Vector3(p));
  }

  // Rejects a sphere only when it lies wholly outside one plane. Near a corner of the view a
  // sphere may be outside and still pass, which costs a needless draw but never loses a visible
  // object.
  bool Sees(const Vector3& centre, float radius) const {
    for (const Vector4& p : planes_)
      if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
    return true;
  }

 private:
  Vector4 planes_[6];
};

// The runs of a batch, in their order (MeshBatch).
enum Run { kMovingOutOfView = 0, kMovingInView = 1, kStandingInView = 2, kStandingOutOfView = 3 };

}  // namespace

const FrameStats& Renderer::stats() const {
  return backend_.stats();
}

// Keeps a running average so the overlay's figures stay readable: each new frame weighs a tenth.
// After 0.016, a frame of 0.026 gives 0.017. The first value is taken whole, and negative or
// non-finite times are dropped, as one NaN would stay in the average for good.
void Renderer::SetFrameSeconds(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return;
  frameSeconds_ = frameSeconds_ == 0 ? seconds : frameSeconds_ * 0.9f + seconds * 0.1f;
}

void Renderer::Render(World& world) {
  BuildFrame(world, frame_);
  backend_.Draw(frame_);
}

void Renderer::BuildFrame(World& world, RenderFrame& frame) {
  frame.Clear();
  const Screen& screen = Screen::Of(world);
  frame.screenWidth = screen.Width();
  frame.screenHeight = screen.Height();
  frame.font = font_;
  frame.drawEachObject = options_.drawEachObject;
  const Camera* camera = Camera::MainOf(world);
  // Must run before the other gather steps, and also without a camera: Clear leaves `view` alone,
  // so this is what resets it.
  GatherView(world, camera, frame);
  if (camera) {
    GatherMeshes(world, frame);
    GatherEffects(world, *camera, frame);
    GatherWorldText(world, *camera, frame);
  }
  GatherInterface(world, frame);
  // Appended last, so the overlay lies over the canvases in the interface list. A notice is shown
  // even when the overlay is switched off.
  if (options_.showOverlay || !options_.notice.empty()) AppendOverlay(frame);
}

void Renderer::GatherView(World& world, const Camera* camera, RenderFrame& frame) const {
  SceneView& v = frame.view;
  // Starts again from the defaults, so nothing of the last frame's camera or sky remains when
  // there is no camera now.
  v = SceneView{};
  if (!camera) return;
  v.hasCamera = true;
  v.view = camera->worldToCameraMatrix();
  v.projection = camera->projectionMatrix();
  const Transform& t = camera->transform();
  v.cameraPosition = t.position();
  v.cameraForward = t.forward();
  v.viewport = camera->pixelRect();
  v.clearMode = camera->clearMode();
  v.background = camera->backgroundColor();
  const RenderSettings& settings = RenderSettings::Of(world);
  const Skybox* skybox = camera->Get<Skybox>();
  // A skybox on the camera wins over the one in the world's settings; with neither, the default
  // sky colours stay.
  const Material* sky =
      skybox && skybox->material() ? skybox->material().get() : settings.skybox().get();
  if (sky) {
    v.skyTop = sky->color();
    v.skyHorizon = Color::Lerp(sky->color(), Color::white(), 0.6f);
  }
  v.fog.enabled = settings.fog();
  v.fog.mode = settings.fogMode();
  v.fog.color = settings.fogColor();
  v.fog.density = settings.fogDensity();
  v.fog.start = settings.fogStartDistance();
  v.fog.end = settings.fogEndDistance();
  v.shadows = options_.shadows;
  v.shadowQuality = options_.shadowQuality;
  // The shadow map covers the ground around where the camera looks.
  float reach = 30;
  // Distance along the view ray to the height y = 0: from 20 up with a forward y of -0.5 it is 40,
  // giving a shadow radius of 48. Looking level or upward has no useful hit, so 30 is kept. A
  // camera below y = 0 gives a negative distance, which the next line raises to 5.
  if (v.cameraForward.y < -0.05f) reach = std::min(-v.cameraPosition.y / v.cameraForward.y, 200.0f);
  reach = std::max(reach, 5.0f);
  v.shadowFocus = v.cameraPosition + v.cameraForward * reach;
  v.shadowRadius = std::clamp(reach * 1.2f, 20.0f, 150.0f);
}

void Renderer::GatherMeshes(World& world, RenderFrame& frame) {
  RenderRegistry& registry = RenderRegistry::Of(world);
  const std::vector<MeshView*>& views = registry.meshRenderers();
  frame.meshObjects = static_cast<int>(views.size());
  batchOf_.clear();
  unsorted_.clear();
  itemBatch_.resize(views.size());
  SceneView& sceneView = frame.view;
  const bool shadowMap = sceneView.shadows && sceneView.shadowQuality != ShadowQuality::Blob;
  const bool movingCasters = shadowMap && sceneView.shadowQuality == ShadowQuality::Full;
  const bool blobs = sceneView.shadows && sceneView.shadowQuality == ShadowQuality::Blob;
  // Views start standing all together, every kFramesToStand frames.
  const bool standUp = ++frameCount_ % kFramesToStand == 0;

  // First which batch each view joins and whether it stands: a standing
  // caster that moved or changed its look, or a view that starts standing,
  // changes the kept shadow depth.
  for (size_t i = 0; i < views.size(); ++i) {
    MeshView& view = *views[i];
    // A Named shape is batched, culled and drawn as a cube.
    const MeshShape shape = view.meshKind() == MeshShape::Named ? MeshShape::Cube : view.meshKind();
    // The material counts by address, so two materials that look the same still make two batches,
    // and null makes one of its own.
    const BatchKey key{shape, view.material().get()};
    auto [at, added] = batchOf_.try_emplace(key, static_cast<int>(unsorted_.size()));
    if (added) {
      MeshBatch batch;
      batch.shape = shape;
      batch.material = key.material;
      const float alpha = key.material ? key.material->color().a : 1.0f;
      batch.transparent = alpha < 0.999f;
      // Blending and casting are decided apart: alpha 0.7 is blended and still casts, 0.5 is
      // blended and casts nothing. Planes never cast.
      batch.castsShadow = shape != MeshShape::Plane && alpha >= MeshBatch::kShadowAlpha;
      unsorted_.push_back(batch);
    }
    const bool caster = unsorted_[static_cast<size_t>(at->second)].castsShadow;
    const Matrix4x4& pose = view.transform().localToWorldMatrix();
    // Any change restarts the wait for standing. The kept depth is affected only if the view was
    // standing and cast before or casts now; a moving view was not in it. In the other branch the
    // still count goes up before `standUp` is tested, so it grows on every quiet frame.
    if (pose != view.drawnPose_ || shape != view.drawnShape_ || caster != view.drawnCaster_) {
      if (view.standing_ && (view.drawnCaster_ || caster)) registry.NoteStaticCastersChanged();
      view.standing_ = false;
      view.stillFrames_ = 0;
      view.drawnPose_ = pose;
      view.drawnShape_ = shape;
      view.drawnCaster_ = caster;
    } else if (!view.standing_ && ++view.stillFrames_ >= kFramesToStand && standUp) {
      view.standing_ = true;
      if (caster) registry.NoteStaticCastersChanged();
    }
    // Holds only the batch for now; the next loop adds the run, or writes -1 for a view left out.
    itemBatch_[i] = at->second * 4;
  }
  // Built after the loop above, which may raise the version: read any earlier, the number would
  // not cover the casters that changed in this frame.
  if (sceneView.shadows) sceneView.shadow = ShadowView(sceneView, registry.staticCasterVersion());
  const ShadowView& shadow = sceneView.shadow;
  const ViewCulling culling(sceneView);

  // Then which run of its batch each view goes into, if any: views that can
  // neither be seen nor shade what is seen are left out.
  int drawn = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    const MeshView& view = *views[i];
    const int batch = itemBatch_[i] / 4;
    // Already this frame's pose, since the first loop stores it whenever it differs.
    const Matrix4x4& world = view.drawnPose_;
    const Vector3 centre(world[3]);
    // The longest axis is used so that the sphere still covers a shape stretched in one direction.
    const float scale = std::max({glm::length(Vector3(world[0])), glm::length(Vector3(world[1])),
                                  glm::length(Vector3(world[2]))});
    const float radius = ShapeRadius(view.drawnShape_) * scale;
    // Comparisons with NaN are false, so without this check a broken pose would pass every plane
    // in Sees and be drawn.
    const bool finite = std::isfinite(radius) && std::isfinite(centre.x) &&
                        std::isfinite(centre.y) && std::isfinite(centre.z);
    const bool caster = view.drawnCaster_ && shadowMap;
    // A still view that casts nothing is filed under the moving runs, because the static runs
    // exist for the kept shadow depth.
    const bool standing = view.standing_ && view.drawnCaster_;
    int run = -1;
    // Seen views are drawn whether or not they cast. Unseen ones are kept only as casters:
    // standing ones whenever there is a shadow map, moving ones only at Full quality, the one that
    // draws them into the map.
    if (finite && culling.Sees(centre, radius)) {
      run = standing ? kStandingInView : kMovingInView;
    } else if (finite && caster && (standing || movingCasters) && shadow.Matters(centre, radius)) {
      run = standing ? kStandingOutOfView : kMovingOutOfView;
    }
    if (run < 0) {
      itemBatch_[i] = -1;
      continue;
    }
    ++drawn;
    itemBatch_[i] = batch * 4 + run;
    MeshBatch& b = unsorted_[static_cast<size_t>(batch)];
    ++b.count;
    b.top = std::max(b.top, centre.y);
    if (run == kMovingOutOfView) ++b.movingOutOfView;
    if (run == kMovingInView) ++b.movingInView;
    if (run == kStandingInView) ++b.standingInView;
  }
  // Opaque batches first, then the transparent ones, each kept in first-seen
  // order; planes (the ground, which lies behind everything) go last among
  // the opaque ones, the highest first, so the depth test spares shading the
  // ground under the city and under the lots lying on it: a software
  // renderer pays for every pixel shaded, and the ground fills the screen.
  // Empty batches are left out.
  std::vector<MeshBatch>& batches = frame.batches;
  // A see-through plane belongs to pass 2 with the other blended batches; only opaque planes make
  // up pass 1.
  auto pass = [](const MeshBatch& b) { return b.transparent ? 2 : b.shape == MeshShape::Plane; };
  for (int p = 0; p < 3; ++p) {
    const size_t start = batches.size();
    for (const MeshBatch& b : unsorted_)
      if (pass(b) == p && b.count > 0) batches.push_back(b);
    if (p == 1) {
      std::stable_sort(batches.begin() + static_cast<std::ptrdiff_t>(start), batches.end(),
                       [](const MeshBatch& a, const MeshBatch& b) { return a.top > b.top; });
    }
  }
  // Lays the batches end to end and gives each run a write position. A batch starting at 10 with 2
  // moving out of view, 3 moving in view, 4 standing in view and 3 more gets cursors 10, 12, 15
  // and 19, and the next batch starts at 22.
  cursor_.assign(unsorted_.size() * 4, 0);
  int first = 0;
  for (MeshBatch& b : batches) {
    b.first = first;
    // `batches` is in drawing order and `unsorted_` in first-seen order, so the index must be
    // looked up again by key.
    const size_t at = static_cast<size_t>(batchOf_[BatchKey{b.shape, b.material}]) * 4;
    cursor_[at + kMovingOutOfView] = first;
    cursor_[at + kMovingInView] = first + b.movingOutOfView;
    cursor_[at + kStandingInView] = first + b.moving();
    cursor_[at + kStandingOutOfView] = first + b.moving() + b.standingInView;
    first += b.count;
  }
  // `drawn` equals the sum of all batch counts, so the loop below fills every slot exactly once
  // and nothing from an earlier frame remains.
  frame.instances.resize(static_cast<size_t>(drawn));
  float ground = 0;
  bool groundFound = false;
  for (size_t i = 0; i < views.size(); ++i) {
    if (itemBatch_[i] < 0) continue;
    const MeshView& view = *views[i];
    // Each view takes the next free slot of its run and moves the cursor on, which sorts the
    // instances into runs without comparing them.
    MeshInstance& instance =
        frame.instances[static_cast<size_t>(cursor_[static_cast<size_t>(itemBatch_[i])]++)];
    instance.world = view.drawnPose_;
    instance.color = view.material() ? view.material()->color().ToVector4() : Vector4(1, 1, 1, 1);
    // The first plane kept stands for the ground's height under the blob shadows; with none it is
    // 0.
    if (view.drawnShape_ == MeshShape::Plane && !groundFound) {
      ground = instance.world[3].y;
      groundFound = true;
    }
  }
  SortNearestFirst(frame);
  if (blobs) AppendBlobShadows(frame, ground);
}

void Renderer::SortNearestFirst(RenderFrame& frame) {
  // Opaque instances in view, nearest the camera first within each run: the
  // depth test then spares shading what the nearer ones hide (the pieces
  // inside a building, the far side of a block), which a software renderer
  // would otherwise shade and overwrite. The order within a run changes no
  // pixel: depth decides what is seen.
  const Vector3 eye = frame.view.cameraPosition;
  for (const MeshBatch& b : frame.batches) {
    // Blended batches keep their order, since there the order of drawing shows in the result.
    if (b.transparent) continue;
    const auto sortRun = [&](int first, int count) {
      if (count < 2) return;
      distances_.clear();
      for (int i = first; i < first + count; ++i) {
        // Squared distance sorts the same as distance and spares the root. Equal distances fall
        // back to the index, so ties do not swap from frame to frame.
        const Vector3 d = Vector3(frame.instances[static_cast<size_t>(i)].world[3]) - eye;
        distances_.push_back({glm::dot(d, d), i});
      }
      std::sort(distances_.begin(), distances_.end());
      // Copied out in the new order first, because writing straight into the run would overwrite
      // instances still to be read.
      sorted_.clear();
      for (const auto& [distance, i] : distances_)
        sorted_.push_back(frame.instances[static_cast<size_t>(i)]);
      std::copy(sorted_.begin(), sorted_.end(),
                frame.instances.begin() + static_cast<std::ptrdiff_t>(first));
    };
    // The two runs are sorted apart: mixing them would put moving instances into the static range
    // that the kept shadow depth draws.
    sortRun(b.firstInView(), b.movingInView);
    sortRun(b.firstInView() + b.movingInView, b.standingInView);
  }
}

void Renderer::AppendBlobShadows(RenderFrame& frame, float ground) {
  // A soft dark disc on the ground under each moving caster in view, as
  // wide as the caster, fainter the higher it flies.
  int left = kMostBlobShadows;
  for (const MeshBatch& b : frame.batches) {
    if (!b.castsShadow) continue;
    // Runs after SortNearestFirst, so within an opaque batch the limited number of discs goes to
    // the nearest casters.
    for (int i = b.firstInView(); i < b.firstInView() + b.movingInView && left > 0; ++i, --left) {
      const Matrix4x4& world = frame.instances[static_cast<size_t>(i)].world;
      const Vector3 centre(world[3]);
      const float height = centre.y - ground;
      // A caster whose centre is below the ground gets no disc.
      if (height < 0) continue;
      const float size = std::max(glm::length(Vector3(world[0])), glm::length(Vector3(world[2])));
      const float h = size * 0.75f;
      // Lifted slightly, so that the disc does not lie in the same plane as the ground and flicker
      // in the depth test.
      const float y = ground + 0.03f;
      // Bigger casters keep their shadow to a greater height. At size 2 it fades out 16 above the
      // ground, so at height 4 the alpha is 0.45 * 0.75, about 0.34.
      const float alpha = 0.45f * std::clamp(1.0f - height / (8.0f + size * 4), 0.0f, 1.0f);
      if (alpha <= 0.01f) continue;
      const Vector3 corners[4] = {{centre.x - h, y, centre.z - h},
                                  {centre.x - h, y, centre.z + h},
                                  {centre.x + h, y, centre.z + h},
                                  {centre.x + h, y, centre.z - h}};
      AppendQuad(frame.effects, corners, {0, 0, 0, alpha}, SpriteFill::SoftDot);
    }
  }
}

// Builds camera-facing geometry on the CPU: particles are squares spanned by the camera's right
// and up axes, trails are ribbons turned toward the eye. Blob shadows are already in the same
// list, so particles and trails come after them.
void Renderer::GatherEffects(World& world, const Camera& camera, RenderFrame& frame) {
  const RenderRegistry& registry = RenderRegistry::Of(world);
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  const Vector3 eye = camera.transform().position();
  for (const ParticleSystem* system : registry.particleSystems()) {
    for (const ParticleSystem::Particle& p : system->particles()) {
      const Vector3 centre = system->WorldPosition(p);
      const float h = p.size * 0.5f;
      // Fade out over the last fifth of the life.
      const float life = p.lifetime > 0 ? p.remainingLifetime() / p.lifetime : 0;
      Vector4 color = p.color.ToVector4();
      color.w *= std::clamp(life * 5, 0.0f, 1.0f);
      const Vector3 corners[4] = {centre - right * h - up * h, centre + right * h - up * h,
                                  centre + right * h + up * h, centre - right * h + up * h};
      AppendQuad(frame.effects, corners, color, SpriteFill::SoftDot);
      ++frame.particles;
    }
  }
  for (const TrailRenderer* trail : registry.trailRenderers()) {
    // Newest first: the object itself while emitting, then the laid points.
    const auto& points = trail->points();
    std::vector<Vector3>& line = trailLine_;
    line.clear();
    if (trail->emitting()) line.push_back(trail->transform().position());
    for (auto it = points.rbegin(); it != points.rend(); ++it) line.push_back(it->position);
    // A single point makes no ribbon; past this check `last` is at least 1 and can be divided by.
    if (line.size() < 2) continue;
    ++frame.trails;
    const float last = static_cast<float>(line.size() - 1);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      // Position along the trail, 0 at the newest point and 1 at the oldest. With 5 points the
      // first segment runs from 0 to 0.25, and the next starts at 0.25, so width and colour agree
      // where they meet.
      const float f0 = static_cast<float>(i) / last, f1 = static_cast<float>(i + 1) / last;
      const Vector3 a = line[i], b = line[i + 1];
      const Vector3 along = b - a;
      // At right angles to both the segment and the line to the eye, so the ribbon shows its full
      // width from any side.
      Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
      const float length = glm::length(side);
      // The cross product vanishes when two points coincide or the segment points straight at the
      // eye; dividing by its length would then give NaN corners.
      if (length < 1e-6f) continue;
      side /= length;
      const Vector3 sa = side * (trail->WidthAt(f0) * trail->widthMultiplier() * 0.5f);
      const Vector3 sb = side * (trail->WidthAt(f1) * trail->widthMultiplier() * 0.5f);
      const Vector4 ca = trail->ColorAt(f0).ToVector4(), cb = trail->ColorAt(f1).ToVector4();
      const float fill = static_cast<float>(SpriteFill::Solid);
      const SpriteVertex v[4] = {{a - sa, {0, 0}, ca, fill},
                                 {a + sa, {1, 0}, ca, fill},
                                 {b + sb, {1, 1}, cb, fill},
                                 {b - sb, {0, 1}, cb, fill}};
      // Written out here because AppendQuad has one colour for the whole quad, while a segment
      // blends between two.
      for (int k : {0, 1, 2, 0, 2, 3}) frame.effects.push_back(v[k]);
    }
  }
}

void Renderer::GatherWorldText(World& world, const Camera& camera, RenderFrame& frame) {
  if (!font_) return;
  const Vector3 right = camera.transform().right();
  const Vector3 up = camera.transform().up();
  for (const WorldText* label : CanvasRegistry::Of(world).worldTexts()) {
    if (!label->isVisible()) continue;
    const Transform& t = label->transform();
    // The object's scale enlarges the text; the absolute value keeps a mirrored object from giving
    // a negative size.
    const float size = label->fontSize() * std::abs(t.lossyScale().y);
    glyphs_.clear();
    // Laid out around an empty rect at zero, so the alignment is relative to the label's own
    // position, and the offsets are then turned to face the camera.
    TextLayout::Lay(*font_, label->text(), Rect(0, 0, 0, 0), size, label->alignment(), glyphs_);
    const Vector3 origin = t.position();
    const Vector4 color = label->color().ToVector4();
    for (const GlyphQuad& g : glyphs_) {
      Vector3 p[4];
      Vector2 uv[4];
      for (int i = 0; i < 4; ++i) {
        const Vector2 c = BoxCorner(g.min, g.max, i);
        p[i] = origin + right * c.x + up * c.y;
        uv[i] = UvCorner(g, i);
      }
      AppendQuad(frame.worldText, p, uv, color, SpriteFill::Glyph);
    }
    ++frame.worldTexts;
  }
}

void Renderer::GatherInterface(World& world, RenderFrame& frame) {
  CanvasRegistry& registry = CanvasRegistry::Of(world);
  registry.GraphicsInDrawOrder(graphics_);
  Camera* main = Camera::MainOf(world);
  for (const Graphic* graphic : graphics_) {
    const Canvas* canvas = graphic->canvas();
    if (!canvas) continue;
    const Canvas& root = canvas->rootCanvas();
    const Camera* camera = nullptr;
    if (root.renderMode() != RenderMode::ScreenSpaceOverlay) {
      // A canvas that needs a camera but names none uses the main one. If that is missing too, a
      // world-space canvas is skipped, while the remaining mode goes on with null and is drawn
      // like an overlay.
      camera = root.worldCamera() ? root.worldCamera() : main;
      if (!camera && root.renderMode() == RenderMode::WorldSpace) continue;
    }
    AppendGraphic(*graphic, camera, frame);
  }
}

void Renderer::AppendGraphic(const Graphic& graphic, const Camera* camera, RenderFrame& frame) {
  const Matrix4x4& toWorld = graphic.transform().localToWorldMatrix();
  // Shared by all corners of the graphic: once one falls behind the camera, where a projected
  // position means nothing, the flag stays set and no further quads are added.
  bool behind = false;
  auto toScreen = [&](const Vector2& local) {
    const Vector3 world = Vector3(toWorld * Vector4(local.x, local.y, 0, 1));
    // Without a camera the canvas's world units are screen pixels already.
    if (!camera) return Vector3(world.x, world.y, 0);
    const Vector3 s = camera->WorldToScreen(world);
    behind = behind || s.z <= 0;
    return Vector3(s.x, s.y, 0);
  };
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
    Color color = image->color();
    if (const Button* button = image->Get<Button>(); button && button->enabled()) {
      // Tested before the press, so a button that cannot be used never shows the pressed tint.
      if (!button->interactable()) {
        color = DisabledLook(color);
      } else if (button->isPressed()) {
        color = color * kPressedTint;
      }
    }
    const Rect r = image->drawnRect();
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    // A piece of the image: a box in its rect, with the uv square's part.
    auto piece = [&](const Rect& box, Vector2 uv0, Vector2 uv1, SpriteFill fill) {
      const Vector3 p[4] = {toScreen({box.xMin(), box.yMin()}), toScreen({box.xMax(), box.yMin()}),
                            toScreen({box.xMax(), box.yMax()}), toScreen({box.xMin(), box.yMax()})};
      const Vector2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
      // The test must follow the `toScreen` calls above, which are what set the flag.
      if (!behind) AppendQuad(frame.interface, p, uv, color.ToVector4(), fill);
    };
    const SpriteShape shape = ShapeOf(image->sprite());
    if (shape == SpriteShape::Rounded) {
      // Straight middle and side strips, and a quarter disc in each corner.
      const float k = std::min(r.width, r.height) * 0.3f;
      const float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
      // The strips meet without overlapping, as a see-through colour would show twice where they
      // did. A 200 x 100 panel has k = 30: a middle of 140 x 100, two sides of 30 x 40 and four
      // corners of 30 x 30.
      piece(Rect(x0 + k, y0, r.width - 2 * k, r.height), {0, 0}, {1, 1}, SpriteFill::Solid);
      piece(Rect(x0, y0 + k, k, r.height - 2 * k), {0, 0}, {1, 1}, SpriteFill::Solid);
      piece(Rect(x1 - k, y0 + k, k, r.height - 2 * k), {0, 0}, {1, 1}, SpriteFill::Solid);
      // Each corner takes the quarter of the uv square on its own side, so the disc's curved edge
      // faces outward and its centre joins the strips.
      piece(Rect(x0, y0, k, k), {0, 0}, {0.5f, 0.5f}, SpriteFill::Disc);
      piece(Rect(x1 - k, y0, k, k), {0.5f, 0}, {1, 0.5f}, SpriteFill::Disc);
      piece(Rect(x1 - k, y1 - k, k, k), {0.5f, 0.5f}, {1, 1}, SpriteFill::Disc);
      piece(Rect(x0, y1 - k, k, k), {0, 0.5f}, {0.5f, 1}, SpriteFill::Disc);
    } else {
      piece(r, {0, 0}, {1, 1}, shape == SpriteShape::Circle ? SpriteFill::Disc : SpriteFill::Solid);
    }
    if (!behind) ++frame.interfaceItems;
    return;
  }
  const auto* text = dynamic_cast<const Text*>(&graphic);
  if (!text || !font_ || text->text().empty()) return;
  glyphs_.clear();
  TextLayout::Lay(*font_, text->text(), graphic.rectTransform().rect(),
                  static_cast<float>(text->fontSize()), text->alignment(), glyphs_);
  const Vector4 color = text->color().ToVector4();
  for (const GlyphQuad& g : glyphs_) {
    Vector3 p[4];
    Vector2 uv[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = toScreen(BoxCorner(g.min, g.max, i));
      uv[i] = UvCorner(g, i);
    }
    if (behind) return;
    AppendQuad(frame.interface, p, uv, color, SpriteFill::Glyph);
  }
  ++frame.interfaceItems;
}

// Brightness weights turn the colour grey, then squeeze it so that white becomes 0.83 and black
// 0.08. Alpha 1 drops to 0.9, but an alpha of 0.85 or less is kept, so a faint button does not
// vanish.
Color Renderer::DisabledLook(const Color& color) {
  const float grey = (0.30f * color.r + 0.59f * color.g + 0.11f * color.b) * 0.75f + 0.08f;
  return {grey, grey, grey, std::max(color.a * 0.9f, std::min(color.a, 0.85f))};
}

std::string Renderer::OverlayText() const {
  // The overlay is built before the backend draws, so these counts describe the frame before the
  // one they appear on.
  const FrameStats& s = stats();
  char text[512];
  const float ms = frameSeconds_ * 1000;
  // snprintf cuts the text at the buffer's size and still ends it with a zero. The fps figure is 0
  // until a frame time is known, to avoid dividing by zero.
  std::snprintf(text, sizeof text,
                "frame %.1f ms (%.0f fps)\n"
                "draw calls %d, batches %d\n"
                "instances %d, triangles %d\n"
                "objects %d, particles %d\n"
                "trails %d, labels %d, ui %d",
                static_cast<double>(ms), ms > 0 ? 1000.0 / static_cast<double>(ms) : 0.0,
                s.drawCalls, s.batches, s.instances, s.triangles, s.meshObjects, s.particles,
                s.trails, s.worldTexts, s.interfaceItems);
  return text;
}

void Renderer::AppendOverlay(RenderFrame& frame) {
  if (!font_) return;
  std::string text = options_.notice;
  if (options_.showOverlay) text += (text.empty() ? "" : "\n") + OverlayText();
  // Sized by the screen's shorter side, as the game's interface is, and
  // placed below the top 30 % of it: the top of the screen is where the
  // interface keeps its header, level label and progress bar.
  const float shorter = static_cast<float>(std::min(frame.screenWidth, frame.screenHeight));
  // 18 pixels up to a shorter side of 540, then growing with it: 36 at 1080.
  const float line = 18.0f * std::max(1.0f, shorter / 540.0f);
  const float margin = line * 0.5f;
  float width = 0;
  int lines = 1;
  size_t begin = 0;
  // Measures the lines that end in a newline; the last has none, so it is measured after the loop,
  // and `lines` starts at 1 to count it. Widths are for size 1 and are scaled by `line` at the
  // end.
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1, ++lines)
    width = std::max(width, font_->Measure(std::string_view(text).substr(begin, end - begin)));
  width = std::max(width, font_->Measure(std::string_view(text).substr(begin))) * line;
  // Pixels count from the bottom: on a 1920 x 1080 screen the panel's top is 1080 - 324 = 756.
  const float top = static_cast<float>(frame.screenHeight) - 0.3f * shorter;
  const float height = static_cast<float>(lines) * line;
  // Added before the glyphs so that it lies behind them. It is two margins wider and one margin
  // taller than the text, which starts one margin in from the left and half a margin down.
  const Vector3 panel[4] = {{margin, top - height - margin, 0},
                            {margin * 3 + width, top - height - margin, 0},
                            {margin * 3 + width, top, 0},
                            {margin, top, 0}};
  AppendQuad(frame.interface, panel, {0, 0, 0, 0.6f}, SpriteFill::Solid);
  glyphs_.clear();
  TextLayout::Lay(*font_, text, Rect(margin * 2, top - height - margin * 0.5f, width, height), line,
                  TextAlignment::UpperLeft, glyphs_);
  for (const GlyphQuad& g : glyphs_) {
    Vector3 p[4];
    Vector2 uv[4];
    for (int i = 0; i < 4; ++i) {
      const Vector2 c = BoxCorner(g.min, g.max, i);
      p[i] = {c.x, c.y, 0};
      uv[i] = UvCorner(g, i);
    }
    AppendQuad(frame.interface, p, uv, {1, 1, 0.6f, 1}, SpriteFill::Glyph);
  }
}

}  // namespace Platform
