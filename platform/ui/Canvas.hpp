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
// scaleFactor comes from a CanvasScaler on the same object, else from
// SetScaleFactor. A canvas nested in another one is laid out as part of it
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
  // The factor used when the object has no CanvasScaler (kept above 0).
  void SetScaleFactor(float factor);

  // Higher orders draw on top and take the pointer first; overlays are above
  // every other canvas.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  bool isRootCanvas() const;
  // The outermost canvas this one is part of (itself for a root).
  Canvas& rootCanvas();
  const Canvas& rootCanvas() const;
  // The camera screen points on this canvas are seen through, as
  // RectTransformUtility takes it: null for an overlay.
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
  float scale_ = 1;  // last laid out, root canvases
  int sortingOrder_ = 0;
};

}  // namespace Platform
