#include "platform/sdk/SdlHaptics.hpp"

#include <SDL.h>

#include <string>

#include "platform/core/Log.hpp"

namespace Platform {

SdlHaptics::SdlHaptics() {
  subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystemStarted_) {
    Debug::LogWarning(
        std::string("Controller rumble is off: SDL could not start game controllers (") +
        SDL_GetError() + ").");
  }
}

SdlHaptics::~SdlHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticPreset preset) {
  // Selection is a barely-there tick on the small motor; notifications are
  // longer and use both; impacts grow in strength and length with weight,
  // rigid ones on the sharp high-frequency motor, soft ones on the low one.
  switch (preset) {
    case HapticPreset::Selection:
      return {0x0000, 0x2000, 15};
    case HapticPreset::Success:
      return {0x3000, 0x9000, 120};
    case HapticPreset::Warning:
      return {0x6000, 0x6000, 160};
    case HapticPreset::Failure:
      return {0xA000, 0x4000, 250};
    case HapticPreset::RigidImpact:
      return {0x2000, 0xC000, 30};
    case HapticPreset::SoftImpact:
      return {0x7000, 0x1000, 60};
    case HapticPreset::LightImpact:
      return {0x2000, 0x4000, 25};
    case HapticPreset::MediumImpact:
      return {0x5000, 0x7000, 40};
    case HapticPreset::HeavyImpact:
      return {0xC000, 0xA000, 60};
  }
  return {0, 0, 0};
}

void SdlHaptics::Play(HapticPreset preset) {
  SDL_GameController* controller = Controller();
  if (!controller) return;
  const Rumble rumble = RumbleFor(preset);
  // Fails (-1) on a controller without motors: there is nothing to play.
  SDL_GameControllerRumble(controller, rumble.lowFrequency, rumble.highFrequency,
                           rumble.durationMs);
}

bool SdlHaptics::HasController() {
  return Controller() != nullptr;
}

SDL_GameController* SdlHaptics::Controller() {
  if (!subsystemStarted_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  return controller_;
}

}  // namespace Platform
