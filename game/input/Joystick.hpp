#pragma once
// Joystick: an on-screen stick, a circular background with a handle that
// follows the finger. It turns pointer drags into `input`, a vector in units
// of the background's radius (x right, y up), and shows it by moving the
// handle. This base class holds the arithmetic: dead zone, rim clamp, axis
// restriction, snapping and the screen / layout conversions.
//
// It is an actor of the LevelManager (so its events travel on the level's
// bus) but the base publishes nothing: VariableJoystick is the member that
// sends "SetJoystickData".
//
// It takes the platform's first-frame callback itself (Start below), so the
// executor's start steps do not run for it; it subscribes to nothing.
//
// Scene set-up: the joystick's object has a RectTransform and a graphic that
// takes the pointer (its touch area), `background` is a child rectangle and
// `handle` a child of the background. The whole must sit inside a canvas.
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "game/input/AxisOptions.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/DragTarget.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/ui/PointerUpTarget.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {
class Camera;
}

class Joystick : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager>,
                 public Platform::PointerDownTarget,
                 public Platform::DragTarget,
                 public Platform::PointerUpTarget {
 public:
  // 1 lets the handle reach the background's rim. Kept as an absolute value.
  float handleRange = 1;
  // Input lengths up to this count as no input for the handle and the axes.
  float deadZone = 0;
  ::AxisOptions axisOptions = ::AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  Platform::Ref<Platform::RectTransform> background;
  Platform::Ref<Platform::RectTransform> handle;
  // Found before the first frame.
  Platform::Ref<Platform::RectTransform> baseRect;
  Platform::Ref<Platform::Canvas> canvas;
  // The camera of a screen-space-camera canvas, else none; refreshed on
  // every drag.
  Platform::Camera* cam = nullptr;
  Platform::Vector2 input{0, 0};

  float Horizontal() const;
  float Vertical() const;
  Platform::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  float HandleRange() const { return handleRange; }
  void SetHandleRange(float value);
  float DeadZone() const { return deadZone; }
  void SetDeadZone(float value);
  ::AxisOptions AxisOptions() const { return axisOptions; }
  void SetAxisOptions(::AxisOptions value) { axisOptions = value; }
  bool SnapX() const { return snapX; }
  void SetSnapX(bool value) { snapX = value; }
  bool SnapY() const { return snapY; }
  void SetSnapY(bool value) { snapY = value; }

  // Set-up before the first frame.
  void Start() override;
  // A press begins as a drag step.
  void PointerDown(Platform::PointerEvent& eventData) override;
  // Not overridable: every variant shares the conversion.
  void Drag(Platform::PointerEvent& eventData) final;
  // Input and handle back to zero.
  void PointerUp(Platform::PointerEvent& eventData) override;

 protected:
  // Dead zone and rim clamp on `input`.
  virtual void HandleInput(float magnitude, const Platform::Vector2& normalised,
                           const Platform::Vector2& radius, Platform::Camera* camera);
  // A screen point as an anchored position of the background inside baseRect.
  Platform::Vector2 ScreenPointToAnchoredPosition(const Platform::Vector2& screenPoint) const;

 private:
  void FormatInput();
  float SnapFloat(float value, ::AxisOptions snapAxis) const;
};
