#pragma once
// ContentErrorsPanel: the home screen's panel that lists what was wrong with
// the content when it was loaded (a level file with a syntax error, a list
// naming a missing file), so a designer sees it in the window and not only
// in the terminal. It lives on the object that holds the panel (which stays
// active, so it can tidy up after the panel is gone); the panel takes the
// pointer over its whole area, and a press anywhere on it dismisses it for
// the rest of the run.
//
// The home screen starts play on a press anywhere while its PLAY button is
// hidden. The press that dismisses the panel must not: as the settings
// panel does, it holds the PLAY button's own flag on (so the home screen
// waits for that button this frame) from the press until the frame after,
// and then puts the flag back as it was. Presses beside the panel start play
// as ever, so the panel never stands between a designer and the level.
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/PointerDownTarget.hpp"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Game::Actors {

class ContentErrorsPanel final : public Platform::Component, public Platform::PointerDownTarget {
 public:
  // The home screen's PLAY button (see above); scene content.
  Platform::Ref<Platform::Button> btn_Play;
  // The panel, a child of this object; scene content.
  Platform::Ref<Platform::GameObject> panel;

  // Shown until dismissed.
  bool IsShown() const;
  void Dismiss();

  void PointerDown(Platform::PointerEvent& eventData) override;
  void LateUpdate() override;

 private:
  bool holding_ = false;
  bool playWasActive_ = false;
  // The frame of the dismissing press: the flag is put back after it.
  int heldFrame_ = -1;
};

}  // namespace Game::Actors
