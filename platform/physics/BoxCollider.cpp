/*
 * Stores the box's edge lengths as given and hands them, still unscaled, to physics through
 * shape().
 */
#include "platform/physics/BoxCollider.hpp"

namespace Platform {

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center();
  s.size = size_;
  return s;
}

}  // namespace Platform
