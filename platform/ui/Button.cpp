#include "platform/ui/Button.hpp"

namespace Platform {

void Button::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = interactable_;
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  onClick_.Invoke();
}

}  // namespace Platform
