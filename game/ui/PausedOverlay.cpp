#include "game/ui/PausedOverlay.hpp"

#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"

void PausedOverlay::Update() {
  if (!panel) return;
  const bool paused = !Platform::Screen::Of(world()).focused();
  if (panel->IsActiveSelf() != paused) panel->SetActive(paused);
}
