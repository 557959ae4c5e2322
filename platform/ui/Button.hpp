#pragma once
// Button: raises clicked() when a press that began on it is released over it,
// while it is interactable and enabled on an active object.
//
// The button's area is the graphics of its object and children (usually an
// Image with a Text label): a press on the label reaches the button, the
// nearest parent that handles it. A press that slides off and is released
// elsewhere clicks nothing; a button made non-interactable ignores presses
// and raises nothing, so a price the player cannot afford cannot be paid.
#include "platform/core/Component.hpp"
#include "platform/ui/ClickTarget.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/ui/PointerUpTarget.hpp"
#include "platform/ui/UiEvent.hpp"

namespace Platform {

class Button final : public Component,
                     public PointerDownTarget,
                     public PointerUpTarget,
                     public ClickTarget {
 public:
  UiEvent& clicked() { return clicked_; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // A press that began on this button is held (for the pressed look).
  bool isPressed() const { return pressed_; }

  void PointerDown(PointerEvent& eventData) override;
  void PointerUp(PointerEvent& eventData) override;
  void Click(PointerEvent& eventData) override;
  void OnDisable() override { pressed_ = false; }

 private:
  UiEvent clicked_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace Platform
