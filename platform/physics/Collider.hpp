#pragma once
// Collider: the base of every collider component (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider).
//
// A collider takes part in physics while it is enabled on an object active in
// the hierarchy: its enable callback registers it with the World's
// PhysicsWorld, its disable callback (also run before destruction) takes it
// out at once, so no contact message names it afterwards. It belongs to the
// nearest enabled RigidBody on its own object or above; with none it is
// static. Its shape is scaled by the object's world (lossy) scale.
//
// A trigger collider does not push anything; it reports overlaps (trigger
// enter / stay / exit). Other colliders collide, and report collision begin
// when a dynamic body is involved.
//
// Shape and flag changes take effect at the next physics step or query.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/physics/ColliderShape.hpp"

namespace Platform {

class PhysicsWorld;
class RigidBody;
struct ColliderProxy;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Local offset of the shape from the object's origin.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);

  // The body this collider belongs to, or null for a static collider (or one
  // that is not in physics). Resolved when the collider enters the physics
  // world, that is at the next step or query after it was enabled.
  RigidBody* owningBody() const;
  // In the physics world: enabled, active, with a usable shape and pose.
  bool isSimulated() const;

  void OnEnable() override;
  void OnDisable() override;

  // The shape to build, in local space before scale.
  virtual ColliderShape shape() const = 0;

 protected:
  Collider() = default;
  // Derived classes call this when a shape parameter changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  Vector3 center_{0, 0, 0};
  bool isTrigger_ = false;
  PhysicsWorld* physics_ = nullptr;  // set while registered
  ColliderProxy* proxy_ = nullptr;   // owned by physics_
};

}  // namespace Platform
