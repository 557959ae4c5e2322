#pragma once
// A capsule collider: a cylinder with hemispherical caps along one local axis
// (`direction`: 0 x, 1 y, 2 z). `height` is tip to tip, caps included; a
// height below twice the radius makes a sphere. The height is scaled by the
// world scale of the capsule's axis, the radius by the larger of the other two.
#include "platform/physics/Collider.hpp"

namespace Platform {

class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace Platform
