/*
 * Tracks the held press and raises the click event, both gated by the interactable flag.
 */
#include "platform/ui/Button.hpp"

namespace Platform {

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
}

void Button::PointerDown(PointerEvent&) {
  pressed_ = interactable_;
}

void Button::PointerUp(PointerEvent&) {
  pressed_ = false;
}

void Button::Click(PointerEvent&) {
  // Checked again here, since the button may have been disabled after the press began.
  if (!interactable_ || !isActiveAndEnabled()) return;
  clicked_.Invoke();
}

}  // namespace Platform
