/*
 * Adds a trailing background to the base joystick: a press places and shows it, a drag past
 * moveThreshold pulls it along, and a release hides it. It is placed before the base handles the
 * press, because Drag measures from its position.
 */
#include "game/input/DynamicJoystick.hpp"

#include <cmath>

#include "platform/ui/PointerEvent.hpp"

void DynamicJoystick::SetMoveThreshold(float value) {
  moveThreshold = std::abs(value);
}

void DynamicJoystick::Start() {
  moveThreshold = std::abs(moveThreshold);
  Joystick::Start();
  background->gameObject().SetActive(false);
}

void DynamicJoystick::PointerDown(Platform::PointerEvent& eventData) {
  background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
  background->gameObject().SetActive(true);
  Joystick::PointerDown(eventData);
}

void DynamicJoystick::PointerUp(Platform::PointerEvent& eventData) {
  background->gameObject().SetActive(false);
  Joystick::PointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, const Platform::Vector2& normalised,
                                  const Platform::Vector2& radius, Platform::Camera* camera) {
  if (magnitude > moveThreshold) {
    // Only the excess moves the background: with threshold 1, magnitude 1.5 and radius 100 it
    // shifts 50 along the drag.
    const Platform::Vector2 difference = normalised * (magnitude - moveThreshold) * radius;
    background->SetAnchoredPosition(background->anchoredPosition() + difference);
  }
  Joystick::HandleInput(magnitude, normalised, radius, camera);
}
