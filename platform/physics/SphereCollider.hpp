#pragma once
// A sphere collider of `radius` (local units) centred at `center`. The radius
// is scaled by the largest axis of the object's world scale.
#include "platform/physics/Collider.hpp"

namespace Platform {

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  // Must be greater than 0; otherwise the sphere is left out of physics (with
  // an error line) until it gets a usable radius.
  void SetRadius(float radius);

  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace Platform
