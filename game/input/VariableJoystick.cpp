/*
 * Puts the joystick's background where the mode wants it and turns finger input into steering
 * messages. Start records the layout position first and then applies the mode, because Fixed mode
 * writes that position back. A press places the background before the base class handles it, drag
 * steps pass through HandleInput, and a release ends with a push of zeros.
 */
#include "game/input/VariableJoystick.hpp"

#include <cmath>

#include "game/events/CustomManagerEvents.hpp"
#include "platform/ui/PointerEvent.hpp"

using Game::GlobalVariables::CustomManagerEvents;

void VariableJoystick::SetMoveThreshold(float value) {
  moveThreshold = std::abs(value);
}

void VariableJoystick::Start() {
  Joystick::Start();
  if (background) fixedPosition = background->anchoredPosition();
  SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
  joystickType = type;
  if (type == JoystickType::Fixed) {
    if (background) background->SetAnchoredPosition(fixedPosition);
    ShowBackground(true);
  } else {
    ShowBackground(false);
  }
}

void VariableJoystick::ShowBackground(bool shown) {
  if (background) background->gameObject().SetActive(shown);
}

void VariableJoystick::PointerDown(Platform::PointerEvent& eventData) {
  if (joystickType != JoystickType::Fixed) {
    background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
    ShowBackground(true);
  }
  Joystick::PointerDown(eventData);
}

void VariableJoystick::HandleInput(float magnitude, const Platform::Vector2& normalised,
                                   const Platform::Vector2& radius, Platform::Camera* camera) {
  if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold) {
    // With a threshold of 1, an input of length 1.5 to the right and a radius of 64, the
    // background shifts 0.5 x 64 = 32 to the right.
    const Platform::Vector2 difference = normalised * (magnitude - moveThreshold) * radius;
    background->SetAnchoredPosition(background->anchoredPosition() + difference);
  }
  Joystick::HandleInput(magnitude, normalised, radius, camera);
  Push(CustomManagerEvents::SetJoystickData, normalised.y, normalised.x);
}

void VariableJoystick::PointerUp(Platform::PointerEvent& eventData) {
  if (joystickType != JoystickType::Fixed) ShowBackground(false);
  Joystick::PointerUp(eventData);
  Push(CustomManagerEvents::SetJoystickData, 0.0f, 0.0f);
}
