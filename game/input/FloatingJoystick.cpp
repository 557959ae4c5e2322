/*
 * Shows the background at the press point before the base handles the press, because Drag measures
 * input from the background's position; release hides it again.
 */
#include "game/input/FloatingJoystick.hpp"

#include "platform/ui/PointerEvent.hpp"

void FloatingJoystick::Start() {
  Joystick::Start();
  background->gameObject().SetActive(false);
}

void FloatingJoystick::PointerDown(Platform::PointerEvent& eventData) {
  background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
  background->gameObject().SetActive(true);
  Joystick::PointerDown(eventData);
}

void FloatingJoystick::PointerUp(Platform::PointerEvent& eventData) {
  background->gameObject().SetActive(false);
  Joystick::PointerUp(eventData);
}
