#pragma once
// RigidBody: makes its object's colliders (on the object and below, down to
// the next RigidBody) one body.
//
// A kinematic body is moved by its transform (code, tweens, a parent): its
// colliders follow their transforms before each physics step, pushing dynamic
// bodies and reporting triggers. A dynamic body is moved by the simulation
// (gravity -9.81 m/s² along y, forces, contacts) and writes its pose back to
// its transform after each step; setting its transform teleports it.
// isKinematic can be switched at any time; the switch takes effect at the
// next step, keeping the body where its transform is.
//
// Units: metres, kilograms, seconds; angular velocity in radians per second.
// Bad values (non-finite vectors, a mass that is not positive) are refused
// with an error line and change nothing.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/ForceKind.hpp"

namespace Platform {

class PhysicsWorld;
struct BodyProxy;

class RigidBody final : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float kilograms);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Linear and angular damping, 0 = none, per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // A kinematic body reads zero and ignores writes: its motion is its
  // transform's.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& metresPerSecond);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& radiansPerSecond);
  // Applied at the next physics step, through the centre of mass. Ignored by
  // kinematic bodies.
  void AddForce(const Vector3& force, ForceKind mode = ForceKind::Force);

  // A dynamic body at rest for a while stops being simulated until something
  // touches or moves it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  bool CheckFinite(const Vector3& v, const char* what) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Velocities for a dynamic body that is not simulated yet (it was just
  // made dynamic); read and written through Bullet once it is.
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  // World-space force (N) and impulse (N·s) gathered until the next step.
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingImpulse_{0, 0, 0};
  PhysicsWorld* physics_ = nullptr;  // set while registered
  BodyProxy* proxy_ = nullptr;       // owned by physics_
};

}  // namespace Platform
