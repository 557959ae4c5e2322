/*
 * Mirrors the window's focus onto two objects, switching them only when the panel's state has to
 * change.
 */
#include "game/ui/PausedOverlay.hpp"

#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"

void PausedOverlay::Update() {
  if (!panel) return;
  const bool paused = !Platform::Screen::Of(world()).focused();
  if (panel->IsActiveSelf() == paused) return;
  panel->SetActive(paused);
  if (above) above->SetActive(!paused);
}
