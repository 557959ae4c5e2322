/*
 * Answers a press with a cue chosen from the state of the Button on the same object, and stays
 * silent when there is no Button or no GameSounds instance.
 */
#include "game/audio/ButtonSound.hpp"

#include "game/audio/GameSounds.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace Game::Audio {

void ButtonSound::PointerDown(Platform::PointerEvent&) {
  const Platform::Button* button = gameObject().Get<Platform::Button>();
  if (!button) return;
  GameSounds::Play(button->interactable() && button->isActiveAndEnabled() ? SoundCue::ButtonPress
                                                                          : SoundCue::ButtonDenied);
}

}  // namespace Game::Audio
