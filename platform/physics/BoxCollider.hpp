#pragma once
// A box collider: a box of `size` (full edge lengths, local units) centred at
// `center`, turned with its object and scaled by the object's world scale.
#include "platform/physics/Collider.hpp"

namespace Platform {

class BoxCollider final : public Collider {
 public:
  const Vector3& size() const { return size_; }
  // Every axis must be greater than 0; a box with a zero or negative axis is
  // left out of physics (with an error line) until it gets a usable size.
  void SetSize(const Vector3& size);

  ColliderShape shape() const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace Platform
