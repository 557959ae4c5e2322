#pragma once
// Canvas: the root of a piece of interface, and how it meets the screen.
//
//  - ScreenSpaceOverlay: drawn over everything. The canvas rectangle covers
//    the screen and its world units are screen pixels: the canvas object sits
//    at the screen centre, z = 0, with a local scale of scaleFactor, so a
//    child's world x and y are its screen pixel.
//  - ScreenSpaceCamera: the same rectangle, placed planeDistance in front of
//    worldCamera and facing it, scaled so that it fills the camera's view.
//    Without a live camera it behaves as an overlay.
//  - WorldSpace: a rectangle in the 3D scene, placed by its own Transform and
//    RectTransform; pointer positions are seen through worldCamera, else the
//    main camera.
//
// In the screen modes the canvas rectangle is the pixel size of the screen
// (or camera) divided by scaleFactor, so layouts are authored in reference
// pixels (1080 x 1920) and one canvas unit is scaleFactor screen pixels.
// scaleFactor follows the screen once a reference size is set
// (SetReferenceSize: 1080 x 1920 for our portrait layouts), comparing the
// screen with it on a log scale: heightWeight 0 follows the width, 1 the
// height, in between blends the two, so a 540 x 960 screen gives 0.5 for any
// weight. SetFitSize scales instead by what a layout needs on any shape of
// screen: the largest factor at which a rectangle of that many units still
// fits on the screen, so the canvas is never narrower nor lower than it (a
// portrait layout that needs 1080 x 1440 units keeps a narrow phone's width
// scaling and, on a landscape or square screen, follows the height and gets
// wider). Without a reference size (or after SetScaleFactor) the factor is
// fixed. A canvas nested in another one is laid out as part of it
// and shares its root's scale factor, camera and sorting.
//
// The canvas is laid out when it is enabled, when its settings change and in
// every frame before the interface events and after late update (screen size
// and camera moves); the CanvasRegistry lists it while it is enabled.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
 public:
  // A nested canvas answers for its root: it is drawn and hit the root's way,
  // so code that finds the nearest canvas (a joystick) sees the right mode
  // and camera. The setters keep the value for when the canvas is a root.
  RenderMode renderMode() const { return rootCanvas().renderMode_; }
  void SetRenderMode(RenderMode mode);
  // The camera of a ScreenSpaceCamera or WorldSpace canvas; may be null.
  Camera* worldCamera() const { return rootCanvas().worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera);
  // World units in front of the camera, ScreenSpaceCamera only.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  // Screen pixels per canvas unit (1 for world-space canvases).
  float scaleFactor() const;
  // A fixed factor (kept above 0); stops scaling with the screen.
  void SetScaleFactor(float factor);
  // Scale with the screen against a layout authored for this many pixels
  // (each size kept at least one pixel).
  void SetReferenceSize(const Vector2& pixels);
  bool scalesWithScreen() const { return scalesWithScreen_; }
  const Vector2& referenceSize() const { return referenceSize_; }
  float heightWeight() const { return heightWeight_; }
  void SetHeightWeight(float weight) { heightWeight_ = Math::Clamp01(weight); }
  // Scale to fit `units` (see above) instead of by the height weight; a
  // zero size goes back to the weight. Sizes are kept at least one unit.
  const Vector2& fitSize() const { return fitSize_; }
  void SetFitSize(const Vector2& units);
  // The factor the reference size gives a canvas drawn over this many pixels.
  float ReferenceScaleFor(const Vector2& screenPixels) const;

  // Higher orders draw on top and take the pointer first; overlays are above
  // every other canvas.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  bool isRootCanvas() const;
  // The outermost canvas this one is part of (itself for a root).
  Canvas& rootCanvas();
  const Canvas& rootCanvas() const;
  // The camera screen points on this canvas are seen through, as
  // ScreenPoints takes it: null for an overlay.
  Camera* eventCamera() const;
  // The pixels the canvas covers: the screen, or the camera's pixel size.
  Vector2 renderingSize() const;

  RectTransform& rectTransform();
  // Lays the canvas out now for the current screen, camera and settings.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool UsesCamera() const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  float manualScale_ = 1;
  bool scalesWithScreen_ = false;
  Vector2 referenceSize_{1080, 1920};
  float heightWeight_ = 0;
  Vector2 fitSize_{0, 0};  // zero: scale by the height weight
  float scale_ = 1;        // last laid out, root canvases
  int sortingOrder_ = 0;
};

}  // namespace Platform
