#pragma once
// ButtonSound: put next to a Button, it answers a press: the button's click
// sound when the button takes presses, a short "no" when it does not (an
// upgrade the player cannot afford yet), so a tap is never met by silence.
// It hears the press itself (the dispatcher calls every pointer-down handler
// of the object), so the button and the game need no change to be heard.
#include "platform/core/Component.hpp"
#include "platform/ui/PointerDownTarget.hpp"

namespace Game::Audio {

class ButtonSound final : public Platform::Component, public Platform::PointerDownTarget {
 public:
  void PointerDown(Platform::PointerEvent& eventData) override;
};

}  // namespace Game::Audio
