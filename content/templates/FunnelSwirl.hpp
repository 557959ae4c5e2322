#pragma once
// FunnelSwirl: turns one band of the tornado's funnel about its own upright
// axis, so the ribs wound around the band read as wind spiralling up.
//
// Only the band turns, never the bone holding it: the bones lean with the
// steering and carry nothing of the game. Inner bands turn faster than the
// outer shell, as the air does near a vortex's core.
#include "platform/core/Component.hpp"

namespace Content {

class FunnelSwirl final : public Platform::Component {
 public:
  FunnelSwirl() = default;
  explicit FunnelSwirl(float degreesPerSecond) : degreesPerSecond_(degreesPerSecond) {}

  float degreesPerSecond() const { return degreesPerSecond_; }

  void Update() override;

 private:
  float degreesPerSecond_ = 240.0f;
  float angle_ = 0.0f;  // kept in [0, 360) so long runs keep their precision
};

}  // namespace Content
