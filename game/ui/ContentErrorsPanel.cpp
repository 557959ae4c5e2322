#include "game/ui/ContentErrorsPanel.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace Game::Actors {

bool ContentErrorsPanel::IsShown() const {
  return panel && panel->IsActiveSelf();
}

void ContentErrorsPanel::Dismiss() {
  if (panel) panel->SetActive(false);
}

void ContentErrorsPanel::PointerDown(Platform::PointerEvent&) {
  // Pointer events come before the frame's updates: the home screen sees
  // this press with its PLAY button's flag on, and so waits.
  if (!holding_ && btn_Play) {
    holding_ = true;
    playWasActive_ = btn_Play->gameObject().IsActiveSelf();
    btn_Play->gameObject().SetActive(true);
    heldFrame_ = world().time().frameCount;
  }
  Dismiss();
}

void ContentErrorsPanel::LateUpdate() {
  // The dismissing press has been seen by the home screen as a press on a
  // screen with a PLAY button; from the next frame on it is itself again.
  if (holding_ && world().time().frameCount > heldFrame_ && btn_Play) {
    btn_Play->gameObject().SetActive(playWasActive_);
    holding_ = false;
  }
}

}  // namespace Game::Actors
