#pragma once
// The parts of PhysicsWorld its source files share (PhysicsWorld.cpp, and
// the PhysicsWorld*.cpp files beside it: bodies, transform sync, contacts,
// queries). Internal to the physics service.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/physics/BulletMath.hpp"

namespace Platform::PhysicsDetail {

inline constexpr btScalar kFriction = 0.6f;
inline constexpr btScalar kRestitution = 0.0f;

// "BoxCollider on 'Wall N'": how error lines name a component.
inline std::string Describe(const Component& c) {
  return SimpleTypeNameOf(typeid(c)) + " on '" + c.name() + "'";
}

// Where a collider's shape sits in the world: its object's pose, shifted by
// the scaled centre turned with the object.
inline btTransform ColliderPose(const Vector3& position, const Quaternion& rotation,
                                const Vector3& offset) {
  return btTransform(BulletMath::ToBt(rotation), BulletMath::ToBt(position + rotation * offset));
}

inline btTransform Shift(const btVector3& by) {
  return btTransform(btQuaternion::getIdentity(), by);
}

inline bool NearlyEqual(const btTransform& a, const btTransform& b) {
  constexpr btScalar kTolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1) <= kTolerance;
}

// Removes items[slot] by moving the last item into its place, keeping the
// moved item's own record of its slot right.
template <class T>
void SwapRemove(std::vector<T>& items, size_t slot, size_t T::element_type::*slotMember) {
  if (slot + 1 != items.size()) {
    items[slot] = std::move(items.back());
    (*items[slot]).*slotMember = slot;
  }
  items.pop_back();
}

}  // namespace Platform::PhysicsDetail
