/*
 * Keeps a body's settings, velocities and gathered forces on the component and passes changes on
 * to the physics world. Setters refuse bad input before touching a field. Mass, damping and
 * gravity go through ApplyBodySettings and a mode switch through BodyModeChanged, both only while
 * physics_ is set; otherwise the value is just stored. Velocities go straight to the Bullet body
 * when there is one, while forces only pile up here in two sums.
 */
#include "platform/physics/Rigidbody.hpp"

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

// Null both without a proxy and with a proxy that has no Bullet body yet, so callers need one test
// before falling back to their stored value.
btRigidBody* Simulated(const BodyProxy* proxy) {
  return proxy ? proxy->rigid.get() : nullptr;
}

}  // namespace

bool Rigidbody::CheckFinite(const Vector3& v, const char* what) const {
  if (BulletMath::IsSane(v)) return true;
  Debug::LogError("Rigidbody on '" + name() + "': " + what + " " + Format(v) +
                  " is not a usable number; pass finite values. Nothing was changed.");
  return false;
}

void Rigidbody::SetMass(float kilograms) {
  // NaN compares false with everything, so `<= 0` alone would let it through; isfinite stops it,
  // and infinity too.
  if (!std::isfinite(kilograms) || kilograms <= 0) {
    Debug::LogError("Rigidbody on '" + name() + "': mass " + Format(kilograms) +
                    " must be a positive number of kilograms; the mass stays " + Format(mass_) +
                    ".");
    return;
  }
  mass_ = kilograms;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Drops what was gathered while dynamic, so it cannot act when the body is made dynamic again.
  // AddForce adds nothing in between.
  if (kinematic) {
    pendingForce_ = Vector3(0);
    pendingImpulse_ = Vector3(0);
  }
  if (physics_) physics_->BodyModeChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Debug::LogError("Rigidbody on '" + name() + "': drag " + Format(drag) +
                    " must be 0 or more; it stays " + Format(drag_) + ".");
    return;
  }
  drag_ = drag;
  if (physics_) physics_->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!std::isfinite(drag) || drag < 0) {
    Debug::LogError("Rigidbody on '" + name() + "': angular drag " + Format(drag) +
                    " must be 0 or more; it stays " + Format(angularDrag_) + ".");
    return;
  }
  angularDrag_ = drag;
  if (physics_) physics_->ApplyBodySettings(*this);
}

Vector3 Rigidbody::velocity() const {
  if (isKinematic_) return Vector3(0);
  if (btRigidBody* rigid = Simulated(proxy_)) return BulletMath::FromBt(rigid->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& metresPerSecond) {
  // The finite check runs first, so a bad vector is logged even for a kinematic body, where a good
  // one is ignored silently.
  if (!CheckFinite(metresPerSecond, "velocity") || isKinematic_) return;
  velocity_ = metresPerSecond;
  if (btRigidBody* rigid = Simulated(proxy_)) {
    rigid->setLinearVelocity(BulletMath::ToBt(metresPerSecond));
    // Bullet does not wake a body when its velocity is set; a sleeping one would hold the new
    // velocity without moving.
    rigid->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (isKinematic_) return Vector3(0);
  if (btRigidBody* rigid = Simulated(proxy_))
    return BulletMath::FromBt(rigid->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& radiansPerSecond) {
  if (!CheckFinite(radiansPerSecond, "angular velocity") || isKinematic_) return;
  angularVelocity_ = radiansPerSecond;
  if (btRigidBody* rigid = Simulated(proxy_)) {
    rigid->setAngularVelocity(BulletMath::ToBt(radiansPerSecond));
    rigid->activate(true);
  }
}

// Reduces four modes to two sums, multiplying by mass where the input is per kilogram. With mass
// 2, an Acceleration of (0, 3, 0) adds 6 N to pendingForce_, and the same VelocityChange adds 6
// N·s to pendingImpulse_. The mass at the time of the call counts; a later SetMass does not
// rescale what is already gathered.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!CheckFinite(force, "force") || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      pendingImpulse_ += force;
      break;
    case ForceMode::VelocityChange:
      pendingImpulse_ += force * mass_;
      break;
  }
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* rigid = Simulated(proxy_);
  // A body that is not simulated yet reports awake.
  return rigid && !rigid->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* rigid = Simulated(proxy_)) rigid->activate(true);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(world()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveBody(*this);
}

}  // namespace Platform
