/*
 * Passes a component's queries to its GameObject, and its enable changes and routines to the
 * World. gameObject_ starts null and is filled in after construction, so nothing that reaches
 * through it may be called from a constructor.
 */
#include "platform/core/Component.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace Platform {

Component::~Component() = default;

Transform& Component::transform() const {
  return gameObject_->transform();
}
World& Component::world() const {
  return gameObject_->world();
}
const std::string& Component::name() const {
  return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_->IsActiveInTree();
}

bool Component::HasTag(const std::string& tag) const {
  return gameObject_->HasTag(tag);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the call, since SyncEnabled is handed only the component and not the new value.
  enabled_ = value;
  World::SyncEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  world().StopRoutine(handle);
}

void Component::StopRoutines() {
  world().StopRoutinesOf(*this);
}

}  // namespace Platform
