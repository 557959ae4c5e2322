/*
 * Keeps a rigid body's settings and motion, and passes them on to the physics world and to Bullet.
 * Setters reject unusable numbers before changing anything, then store the value; settings reach
 * the simulation through physics_, velocities go straight to the Bullet body when there is one.
 * Forces take a third path, adding up in two pending sums without touching Bullet. Enabling
 * registers the component with its world's PhysicsWorld, and disabling removes it.
 */
#include "platform/physics/RigidBody.hpp"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace Platform {
namespace {

using BulletMath::Format;

// Null both without a proxy and when the proxy has no Bullet body, as when it was left out for a
// bad pose. Callers then use the stored values or do nothing.
btRigidBody* Simulated(const BodyProxy* proxy) {
  return proxy ? proxy->rigid.get() : nullptr;
}

}  // namespace

// Callers test this before the kinematic flag, so a bad value is logged even on a kinematic body,
// which would ignore it anyway.
bool RigidBody::CheckFinite(const Vector3& v, const char* what) const {
  if (BulletMath::IsSane(v)) return true;
  Debug::LogError("RigidBody on '" + name() + "': " + what + " " + Format(v) +
                  " is not a usable number; pass finite values. Nothing was changed.");
  return false;
}

void RigidBody::SetMass(float kilograms) {
  // NaN compares false with everything, so the sign test alone would let it through. Zero is
  // refused too: Bullet treats a body of zero mass as static.
  if (!std::isfinite(kilograms) || kilograms <= 0) {
    Debug::LogError("RigidBody on '" + name() + "': mass " + Format(kilograms) +
                    " must be a positive number of kilograms; the mass stays " + Format(mass_) +
                    ".");
    return;
  }
  mass_ = kilograms;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Forces gathered while dynamic are dropped, or they would still be waiting when the body turns
  // dynamic again.
  if (kinematic) {
    pendingForce_ = Vector3(0);
    pendingImpulse_ = Vector3(0);
  }
  if (physics_) physics_->BodyModeChanged(*this);
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void RigidBody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Debug::LogError("RigidBody on '" + name() + "': drag " + Format(drag) +
                    " must be 0 or more; it stays " + Format(drag_) + ".");
    return;
  }
  drag_ = drag;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void RigidBody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Debug::LogError("RigidBody on '" + name() + "': angular drag " + Format(drag) +
                    " must be 0 or more; it stays " + Format(angularDrag_) + ".");
    return;
  }
  angularDrag_ = drag;
  if (physics_) physics_->ApplyBodySettings(*this);
}

// The Bullet body's value wins because the simulation changes it, while velocity_ holds just the
// last one set here. Kinematic bodies report zero, whatever is stored.
Vector3 RigidBody::velocity() const {
  if (isKinematic_) return Vector3(0);
  if (btRigidBody* rigid = Simulated(proxy_)) return BulletMath::FromBt(rigid->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(const Vector3& metresPerSecond) {
  if (!CheckFinite(metresPerSecond, "velocity") || isKinematic_) return;
  velocity_ = metresPerSecond;
  if (btRigidBody* rigid = Simulated(proxy_)) {
    rigid->setLinearVelocity(BulletMath::ToBt(metresPerSecond));
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay where
    // it is.
    rigid->activate(true);
  }
}

Vector3 RigidBody::angularVelocity() const {
  if (isKinematic_) return Vector3(0);
  if (btRigidBody* rigid = Simulated(proxy_))
    return BulletMath::FromBt(rigid->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!CheckFinite(radiansPerSecond, "angular velocity") || isKinematic_) return;
  angularVelocity_ = radiansPerSecond;
  if (btRigidBody* rigid = Simulated(proxy_)) {
    rigid->setAngularVelocity(BulletMath::ToBt(radiansPerSecond));
    rigid->activate(true);
  }
}

// Reduces four modes to two sums by multiplying the mass-independent ones by the mass at the time
// of the call. With a mass of 2, an acceleration of 3 adds a force of 6, and a velocity change of
// 3 adds an impulse of 6. A later SetMass does not rescale what is already summed.
void RigidBody::AddForce(const Vector3& force, ForceKind mode) {
  if (!CheckFinite(force, "force") || isKinematic_) return;
  switch (mode) {
    case ForceKind::Force:
      pendingForce_ += force;
      break;
    case ForceKind::Acceleration:
      pendingForce_ += force * mass_;
      break;
    case ForceKind::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceKind::VelocityChange:
      pendingImpulse_ += force * mass_;
      break;
  }
}

// A body that has no Bullet object counts as not sleeping.
bool RigidBody::IsSleeping() const {
  const btRigidBody* rigid = Simulated(proxy_);
  return rigid && !rigid->isActive();
}

void RigidBody::WakeUp() {
  if (btRigidBody* rigid = Simulated(proxy_)) rigid->activate(true);
}

void RigidBody::OnEnable() {
  PhysicsWorld::Of(world()).AddBody(*this);
}

void RigidBody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

}  // namespace Platform
