#pragma once
// ReachRing: the disc of light on the ground around the tornado's foot that
// shows how far it reaches, the radius of its contact trigger. Every Width
// (or Power) upgrade widens the trigger, so the disc grows with it, and it
// swells by kPulse for kPulseSeconds at each growth, so a purchase is seen
// even while the camera draws back to fit the bigger funnel.
//
// It follows the trigger's scale (ColliderWidth) each frame; it reads the
// game and changes nothing of it.
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class Transform;
}

namespace Content {

class ReachRing final : public Platform::Component {
 public:
  static constexpr float kPulse = 0.35f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr float kThickness = 0.05f;

  // The trigger whose reach it shows and the trigger's unscaled radius.
  void Follow(Platform::Transform& colliderWidth, float contactRadius);
  // The reach shown now, world units (the radius the trigger has).
  float Radius() const { return radius_; }

  void Update() override;

 private:
  Platform::Ref<Platform::Transform> width_;
  float contactRadius_ = 0;
  float radius_ = -1;
  float pulseLeft_ = 0;  // seconds
};

}  // namespace Content
