/*
 * Polls the key each frame and flips the view; without an overview a press does nothing.
 */
#include "app/OverviewKey.hpp"

#include "app/ConsoleStamp.hpp"
#include "game/camera/CityOverview.hpp"
#include "platform/input/Input.hpp"

namespace App {

void OverviewKey::Update() {
  if (!overview || !Platform::Input::KeyPressed(Platform::Key::O)) return;
  overview->Toggle();
  // The switch is already made here, so the line names the new view.
  if (out) {
    *out << ConsoleStamp::Now() << "overview: "
         << (overview->IsShown() ? "the view from above the city" : "the play camera") << '\n';
  }
}

}  // namespace App
