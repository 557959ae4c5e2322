/*
 * Looks up the tuning record on each call and falls back to a shared empty one.
 */
#include "game/economy/SettingsManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"

namespace Game::Managers {

const ::GameSettings& SettingsManager::GameSettings() {
  SettingsManager* manager = Instance();
  if (manager && manager->gameSettings) return *manager->gameSettings;
  static const ::GameSettings empty{};
  // One flag serves both causes: once either is logged, the other stays silent for that run.
  static Platform::RunScoped<bool> warned{false};
  if (!*warned) {
    *warned = true;
    Platform::Debug::LogError(
        manager ? "SettingsManager has no GameSettings record assigned."
                : "No SettingsManager in the scene: the tuning values are all 0.");
  }
  return empty;
}

}  // namespace Game::Managers
