/*
 * Spawns a level's template into the current World and hands back the root, keeping no pointer to
 * it, so each call yields another instance.
 */
#include "base/levels/Level.hpp"

#include "platform/core/Math.hpp"
#include "platform/core/World.hpp"

namespace Vantorel::Helpers {

Platform::GameObject* Level::InitializeLevel() const {
  if (!prefab_Level) return nullptr;
  return &Platform::World::Current().Spawn(prefab_Level, nullptr, Platform::Math::Zero,
                                           Platform::Math::Identity());
}

}  // namespace Vantorel::Helpers
