/*
 * Sizes and places a root canvas from the current screen or camera, and answers for nested
 * canvases from the outermost one. The setters here store a value and run Refresh, which turns the
 * pixel size into a scale, sizes the rectangle and then places the transform. Only Refresh writes
 * scale_, so scaleFactor reports the last layout rather than the latest screen size.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/CanvasRegistry.hpp"
#include "platform/ui/PointerDispatcher.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

namespace {
// Writes only real changes, so a still canvas leaves its subtree's cached
// world poses alone.
void Place(Transform& t, const Vector3& position, const Quaternion& rotation, float scale) {
  if (t.position() != position || t.rotation() != rotation)
    t.SetPositionAndRotation(position, rotation);
  const Vector3 s(scale, scale, scale);
  if (t.localScale() != s) t.SetLocalScale(s);
}
}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Refresh();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  Refresh();
}

void Canvas::SetScaleFactor(float factor) {
  // NaN fails the first comparison, so it becomes 1 just like zero, negative and infinite factors.
  manualScale_ = factor > 0 && std::isfinite(factor) ? factor : 1;
  scalesWithScreen_ = false;
  Refresh();
}

void Canvas::SetReferenceSize(const Vector2& pixels) {
  // The floor of 1 keeps zero and negative sizes out of the divisions in ReferenceScaleFor.
  referenceSize_ = Vector2(std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f));
  scalesWithScreen_ = true;
  Refresh();
}

void Canvas::SetFitSize(const Vector2& units) {
  // Fitting goes off only when neither size is positive. With one positive size the other is
  // raised to 1, so (1080, 0) becomes (1080, 1) and the width decides on ordinary screens. Layout
  // uses the result only while scalesWithScreen_ is set.
  const bool off = !(units.x > 0) && !(units.y > 0);
  fitSize_ = off ? Vector2(0, 0) : Vector2(std::max(units.x, 1.0f), std::max(units.y, 1.0f));
  Refresh();
}

float Canvas::ReferenceScaleFor(const Vector2& screenPixels) const {
  if (!(screenPixels.x > 0) || !(screenPixels.y > 0)) return 1;
  // SetFitSize zeroes both sizes together, so testing x is enough. For 1080 x 1440 units, a 1920 x
  // 1080 screen gives min(1.78, 0.75) = 0.75.
  if (fitSize_.x > 0) return std::min(screenPixels.x / fitSize_.x, screenPixels.y / fitSize_.y);
  // On a log scale, so that weighing halfway between a screen twice as wide
  // and one half as high gives 1, not 1.25.
  const float logWidth = std::log2(screenPixels.x / referenceSize_.x);
  const float logHeight = std::log2(screenPixels.y / referenceSize_.y);
  // Against 1080 x 1920, a 2160 x 960 screen has logs 1 and -1: weight 0 gives a factor of 2,
  // weight 1 gives 0.5 and weight 0.5 gives 1.
  return std::exp2(Math::LerpUnclamped(logWidth, logHeight, heightWeight_));
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  // Refresh skips world-space canvases, so scale_ may still hold a value from an earlier screen
  // mode and must not be reported.
  return root.renderMode_ == RenderMode::WorldSpace ? 1.0f : root.scale_;
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform().parent();
  // The search starts at the parent because FindInParents also looks at the object it is called
  // on.
  return !p || !p->gameObject().FindInParents<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  return const_cast<Canvas&>(std::as_const(*this).rootCanvas());
}

const Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Walks all the way up instead of stopping at the first canvas, so the last one found is the
  // outermost.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (const Canvas* c = t->gameObject().Get<Canvas>()) root = c;
  }
  return *root;
}

bool Canvas::UsesCamera() const {
  return renderMode_ == RenderMode::ScreenSpaceCamera && worldCamera_.IsAlive();
}

Camera* Canvas::eventCamera() const {
  const Canvas& root = rootCanvas();
  switch (root.renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root.worldCamera_.Get();
    case RenderMode::WorldSpace:
      return root.worldCamera_ ? root.worldCamera_.Get() : Camera::MainOf(world());
  }
  return nullptr;
}

Vector2 Canvas::renderingSize() const {
  const Canvas& root = rootCanvas();
  if (root.UsesCamera()) {
    const Camera& cam = *root.worldCamera_;
    return Vector2(static_cast<float>(cam.pixelWidth()), static_cast<float>(cam.pixelHeight()));
  }
  const Screen& screen = Screen::Of(world());
  return Vector2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
}

RectTransform& Canvas::rectTransform() {
  return RectTransform::Of(gameObject());
}

void Canvas::Refresh() {
  // A nested canvas is laid out by its parents and a world-space one by its own transform, so
  // writing here would overwrite their placement.
  if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
  const Vector2 pixels = renderingSize();
  float scale = scalesWithScreen_ ? ReferenceScaleFor(pixels) : manualScale_;
  // The scale divides the pixel size below, so a zero, negative or non-finite factor falls back to
  // 1.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  scale_ = scale;

  RectTransform& rt = rectTransform();
  // With the pivot in the middle, the position given to Place is the centre of the rectangle in
  // both screen modes.
  rt.SetPivot(Vector2(0.5f, 0.5f));
  rt.SetSizeDelta(pixels / scale);
  if (!UsesCamera()) {
    Place(transform(), Vector3(pixels * 0.5f, 0), Math::Identity(), scale);
    return;
  }
  // In front of the camera, as large as the view at that distance.
  const Camera& cam = *worldCamera_;
  const Transform& eye = cam.transform();
  const float distance = planeDistance_;
  // The orthographic size is half the view height. In perspective, a 60 degree field of view at
  // distance 100 gives 2 * 100 * tan(30°), about 115.5 world units.
  const float viewHeight = cam.orthographic()
                               ? 2 * cam.orthographicSize()
                               : 2 * distance * std::tan(cam.fieldOfView() * 0.5f * Math::Deg2Rad);
  // World height over canvas height in units: 115.5 / 1920 is a scale of about 0.06.
  Place(transform(), eye.position() + eye.forward() * distance, eye.rotation(),
        viewHeight / (pixels.y / scale));
}

void Canvas::OnEnable() {
  // A canvas brings the services that lay it out and deliver its events.
  CanvasRegistry::Of(world()).Add(*this);
  PointerDispatcher::Of(world());
  Refresh();
}

void Canvas::OnDisable() {
  CanvasRegistry::Of(world()).Remove(*this);
}

}  // namespace Platform
