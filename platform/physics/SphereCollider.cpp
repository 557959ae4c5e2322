/*
 * Stores the radius unchecked, announces the change through ShapeChanged, and describes the sphere
 * afresh on each shape() call.
 */
#include "platform/physics/SphereCollider.hpp"

namespace Platform {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center();
  s.radius = radius_;
  return s;
}

}  // namespace Platform
