/*
 * Passes enabling, disabling and changes on to the physics world. While physics_ is null, setters
 * only store their value and the queries answer null or false.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace Platform {

void Collider::SetIsTrigger(bool trigger) {
  // Setting the flag it already has returns here, so physics hears only of real flips.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  if (physics_) physics_->ColliderChanged(*this, true);
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (physics_) physics_->ColliderChanged(*this, false);
}

RigidBody* Collider::owningBody() const {
  return physics_ ? physics_->AttachedBody(*this) : nullptr;
}

bool Collider::isSimulated() const {
  return physics_ && physics_->IsSimulated(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(world()).AddCollider(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->RemoveCollider(*this);
}

}  // namespace Platform
