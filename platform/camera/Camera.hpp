#pragma once
// Camera: a view into the world, drawn by the renderer onto part of the screen.
//
// Coordinate conventions (the world is left-handed: x right, y up, z forward):
//  - camera space has the same handedness: x right, y up, +z is the viewing
//    direction, so a point in front of the camera has a positive camera-space
//    z. worldToCameraMatrix() is the inverse of the camera's world pose
//    (position and rotation; the transform's scale is ignored).
//  - projectionMatrix() is a left-handed projection onto OpenGL's clip space:
//    x right, y up, depth -1 at the near plane and +1 at the far plane, w equal
//    to the camera-space z. OpenGL's normalised device space is itself
//    left-handed, so a renderer passes projectionMatrix() * worldToCameraMatrix()
//    to gl_Position unchanged; the "right-handed" in OpenGL is only the old
//    convention of an eye looking down -z, which we never use. Nothing above
//    the renderer flips an axis. Triangles whose corners run clockwise as seen
//    from their front side are the front faces: the renderer sets
//    glFrontFace(GL_CW).
//  - screen points are in pixels, origin at the bottom left, y up; viewport
//    points are the same in [0, 1] fractions of the camera's pixel rectangle;
//    the z of a screen or viewport point is the camera-space z (world units in
//    front of the camera).
//
// The screen size comes from the World's Screen. A camera is listed in the
// World's CameraRegistry while enabled on an active object; Camera::main()
// reads that list.
#include "platform/camera/Color.hpp"
#include "platform/camera/Ray.hpp"
#include "platform/camera/Rect.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class World;

enum class ClearMode {
  Skybox,      // sky box first (the camera's Skybox component, else the world's)
  SolidColor,  // clear to backgroundColor
  Depth,       // keep the colour, clear depth only (overlay cameras)
  Nothing,     // draw over whatever is there
};

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera, in creation order, on an active object tagged
  // "MainCamera" in the current World; nullptr when there is none.
  static Camera* main();
  static Camera* MainOf(World& world);

  // ---- clearing ----
  ClearMode clearMode() const { return clearFlags_; }
  void SetClearMode(ClearMode flags) { clearFlags_ = flags; }
  const Color& backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }

  // ---- lens ----
  // Vertical field of view in degrees, kept within [1e-5, 179].
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  // Clip planes in world units; near is kept above 0.01 and far above near.
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float distance);
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float distance);
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  // Half the vertical extent of an orthographic view, in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }

  // ---- where on the screen ----
  // Viewport rectangle in [0, 1] screen fractions; (0, 0, 1, 1) is the whole screen.
  const Rect& rect() const { return rect_; }
  void SetRect(const Rect& viewport) { rect_ = viewport; }
  // rect() in screen pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the pixel rectangle (1 for an empty one).
  float aspect() const;

  // ---- matrices ----
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // ---- conversions ----
  Vector3 WorldToScreen(const Vector3& world) const;
  Vector3 WorldToViewport(const Vector3& world) const;
  // (x, y) on the screen and z units in front of the camera, to the world.
  Vector3 ScreenToWorld(const Vector3& screen) const;
  Vector3 ViewportToWorld(const Vector3& viewport) const;
  Vector3 ScreenToViewport(const Vector3& screen) const;
  Vector3 ViewportToScreen(const Vector3& viewport) const;
  // From the near plane through the point (z ignored), away from the camera.
  Ray ScreenRay(const Vector3& screen) const;
  Ray ViewportRay(const Vector3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space point seen at a viewport point at camera-space depth z.
  Vector3 ViewportToCameraSpace(const Vector3& viewport) const;

  ClearMode clearFlags_ = ClearMode::Skybox;
  Color backgroundColor_{0.192f, 0.302f, 0.475f, 0.0f};
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  Rect rect_{0, 0, 1, 1};
};

}  // namespace Platform
