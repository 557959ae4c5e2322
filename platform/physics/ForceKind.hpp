#pragma once
// How RigidBody::AddForce reads its vector.
namespace Platform {

enum class ForceKind {
  Force,           // newtons, over the fixed step, divided by the mass
  Acceleration,    // m/s², over the fixed step, whatever the mass
  Impulse,         // newton-seconds, at once, divided by the mass
  VelocityChange,  // m/s, at once, whatever the mass
};

}  // namespace Platform
