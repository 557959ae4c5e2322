/*
 * Turns a pointer position into `input` and places the handle to match. Drag measures the finger
 * from the background's centre, drops an axis that is not kept, and lets HandleInput apply the
 * dead zone and rim before the handle moves. Snapping happens only when Horizontal or Vertical is
 * read, so `input` stays unsnapped. Start comes first, since it centres the pivots and finds the
 * canvas.
 */
#include "game/input/Joystick.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/ScreenPoints.hpp"

namespace {

const Platform::Vector2 kCentre{0.5f, 0.5f};

// Unsigned angle in degrees between two 2D vectors; 0 when either is zero.
float AngleBetween(const Platform::Vector2& a, const Platform::Vector2& b) {
  const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos returns NaN.
  const float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * Platform::Math::Rad2Deg;
}

}  // namespace

float Joystick::Horizontal() const {
  return snapX ? SnapFloat(input.x, ::AxisOptions::Horizontal) : input.x;
}

float Joystick::Vertical() const {
  return snapY ? SnapFloat(input.y, ::AxisOptions::Vertical) : input.y;
}

void Joystick::SetHandleRange(float value) {
  handleRange = std::abs(value);
}

void Joystick::SetDeadZone(float value) {
  deadZone = std::abs(value);
}

void Joystick::Start() {
  handleRange = std::abs(handleRange);
  deadZone = std::abs(deadZone);
  baseRect = Get<Platform::RectTransform>();
  canvas = gameObject().FindInParents<Platform::Canvas>();
  if (!canvas) Platform::Debug::LogError("The Joystick is not placed inside a canvas");
  // The handle rests at the background's centre.
  if (background) background->SetPivot(kCentre);
  if (handle) {
    handle->SetAnchors(kCentre, kCentre);
    handle->SetPivot(kCentre);
    handle->SetAnchoredPosition({0, 0});
  }
}

void Joystick::PointerDown(Platform::PointerEvent& eventData) {
  Drag(eventData);
}

void Joystick::Drag(Platform::PointerEvent& eventData) {
  cam = nullptr;
  if (canvas && canvas->renderMode() == Platform::RenderMode::ScreenSpaceCamera) {
    cam = canvas->worldCamera();
  }
  const Platform::Vector2 position =
      Platform::ScreenPointOf(cam, background->transform().position());
  const Platform::Vector2 radius = background->sizeDelta() / 2.0f;
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // With a radius of 100 and a scale of 2, a finger 50 pixels right of centre gives x = 0.25.
  input = (eventData.position - position) / (radius * scale);
  // Runs before the length is taken, so a dropped axis cannot count toward the dead zone or the
  // rim.
  FormatInput();
  const float magnitude = glm::length(input);
  const Platform::Vector2 normalised =
      magnitude > 0.00001f ? input / magnitude : Platform::Vector2(0, 0);
  HandleInput(magnitude, normalised, radius, cam);
  handle->SetAnchoredPosition(input * radius * handleRange);
}

void Joystick::PointerUp(Platform::PointerEvent&) {
  input = {0, 0};
  handle->SetAnchoredPosition({0, 0});
}

void Joystick::HandleInput(float magnitude, const Platform::Vector2& normalised,
                           const Platform::Vector2&, Platform::Camera*) {
  // A length equal to the dead zone counts as none: with deadZone 0.25, 0.25 becomes zero, 0.5
  // stays as it is and 1.5 is cut to 1.
  if (magnitude > deadZone) {
    if (magnitude > 1) input = normalised;  // the handle stops at the rim
  } else {
    input = {0, 0};
  }
}

void Joystick::FormatInput() {
  if (axisOptions == ::AxisOptions::Horizontal) input.y = 0;
  if (axisOptions == ::AxisOptions::Vertical) input.x = 0;
}

float Joystick::SnapFloat(float value, ::AxisOptions snapAxis) const {
  if (value == 0) return value;
  if (axisOptions != ::AxisOptions::Both) return value > 0 ? 1.0f : -1.0f;
  // Measured from straight up, 0 to 180 degrees, the same for left and right. Input (0.3, 0.9)
  // lies about 18 degrees off, so the horizontal reads 0 and the vertical 1; at 45 degrees both
  // read 1.
  const float angle = AngleBetween(input, {0, 1});
  if (snapAxis == ::AxisOptions::Horizontal) {
    if (angle < 22.5f || angle > 157.5f) return 0;
    return value > 0 ? 1.0f : -1.0f;
  }
  if (snapAxis == ::AxisOptions::Vertical) {
    if (angle > 67.5f && angle < 112.5f) return 0;
    return value > 0 ? 1.0f : -1.0f;
  }
  return value;
}

Platform::Vector2 Joystick::ScreenPointToAnchoredPosition(
    const Platform::Vector2& screenPoint) const {
  Platform::Vector2 local{0, 0};
  if (!baseRect || !Platform::ScreenToLocalPoint(*baseRect, screenPoint, cam, local)) {
    return {0, 0};
  }
  const Platform::Vector2 size = baseRect->rect().size();
  // Moves the origin from baseRect's pivot to the background's anchor. With width 400, pivot 0.5
  // and anchor 0, a local x of -50 becomes 150.
  return local - background->anchorMax() * size + baseRect->pivot() * size;
}
