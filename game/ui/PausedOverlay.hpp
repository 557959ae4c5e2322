#pragma once
// PausedOverlay: shows its panel ("PAUSED") while the game's window has lost
// the focus or is minimised (Screen::focused), and hides it when the player
// comes back. The window loop draws one frame when the pause begins, so the
// panel is on screen for the whole pause.
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

class PausedOverlay : public Platform::Component {
 public:
  Platform::Ref<Platform::GameObject> panel;
  // Drawn above the menus (the pointer hand's layer), so hidden with the
  // game while the panel shows, or it would cover "PAUSED"; may be null.
  Platform::Ref<Platform::GameObject> above;

  void Update() override;
};
