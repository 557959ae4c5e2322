#pragma once
// What Component::OnCollisionBegin receives: the other side of a collision
// that began this physics step, seen from the receiving collider.
//
// Lifetime: valid for the duration of the call only; keep a Ref<> to the
// other collider or object, never the Collision or its pointers.
#include <array>
#include <cstddef>

#include "platform/physics/ContactPoint.hpp"

namespace Platform {

class GameObject;
class RigidBody;
class Transform;

struct Collision {
  static constexpr int kMaxContacts = 4;

  // The other collider, its object and transform, and its body (null when
  // the other collider is static).
  Collider& collider() const { return *other; }
  GameObject& gameObject() const;
  Transform& transform() const;
  RigidBody* rigidbody() const { return otherBody; }
  // Velocity of the other body minus this one's (m/s) as they met, before
  // the contact slowed them: it measures how hard they hit.
  Vector3 relativeVelocity() const { return relative; }
  int contactCount() const { return count; }
  const ContactPoint& GetContact(int index) const {
    return contacts.at(static_cast<size_t>(index));
  }

  Collider* other = nullptr;
  RigidBody* otherBody = nullptr;
  Vector3 relative{0, 0, 0};
  std::array<ContactPoint, kMaxContacts> contacts{};
  int count = 0;
};

}  // namespace Platform
