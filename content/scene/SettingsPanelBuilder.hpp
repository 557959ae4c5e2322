#pragma once
// The home screen's gear button (top left, under the header: far from the
// joystick, which is reached by touches in the lower screen) and the settings
// panel it opens: a dimmed backdrop that swallows stray touches, the title,
// the four switches as buttons showing their state ("SOUND: ON"), and CLOSE.
// The logic is SettingsPanel's, on the gear's object.
#include "platform/core/Object.hpp"

namespace Platform {
class Button;
class Transform;
class World;
}  // namespace Platform

namespace Game::Actors {
class SettingsPanel;
}

namespace Content {

struct SettingsPanelBuilder {
  // `home` is the home menu's screen; `play` its PLAY button.
  static Game::Actors::SettingsPanel& Build(Platform::World& world, Platform::Transform& home,
                                            Platform::Ref<Platform::Button> play);
};

}  // namespace Content
