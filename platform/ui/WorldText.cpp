/*
 * Adds the label to the CanvasRegistry on enable and, on disable, removes it if a registry is
 * found.
 */
#include "platform/ui/WorldText.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/CanvasRegistry.hpp"

namespace Platform {

void WorldText::OnEnable() {
  CanvasRegistry::Of(world()).Add(*this);
}

void WorldText::OnDisable() {
  if (auto* registry = world().FindService<CanvasRegistry>()) registry->Remove(*this);
}

}  // namespace Platform
