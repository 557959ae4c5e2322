/*
 * Holds the hull's points and lends them out through shape(); both setters end in ShapeChanged().
 */
#include "platform/physics/MeshCollider.hpp"

namespace Platform {

void MeshCollider::SetPoints(std::vector<Vector3> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void MeshCollider::SetBox(const Vector3& size) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> corners;
  corners.reserve(8);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the signs: i = 5 gives (+h.x, -h.y, +h.z).
    corners.emplace_back(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
  }
  SetPoints(std::move(corners));
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.center = center();
  // Borrowed, not copied: the shape must not outlive this collider.
  s.points = &points_;
  return s;
}

}  // namespace Platform
