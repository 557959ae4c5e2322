#pragma once
// CameraOffset: an extension that shifts a virtual camera in its own axes
// (x right, y up, z forward; world units), e.g. pulling the view back as the
// tornado grows.
//
// Applied to the output pose after the stage named by applyAfter: after the
// placement (an aim then turns from the shifted place) or, by default, after the
// aim (the shift keeps the view direction, so a target in the middle of the
// screen stays there). Like the noise it never moves the virtual camera's
// transform, and it is not damped: a new offset shows at once.
#include "platform/camera/CameraState.hpp"
#include "platform/core/Component.hpp"

namespace Platform {

enum class CameraStage { Placement, Aim };

class CameraOffset final : public Component {
 public:
  const Vector3& offset() const { return offset_; }
  void SetOffset(const Vector3& offset) { offset_ = offset; }
  CameraStage applyAfter() const { return applyAfter_; }
  void SetApplyAfter(CameraStage stage) { applyAfter_ = stage; }

  void Apply(CameraState& state) const { state.position += state.rotation * offset_; }

 private:
  Vector3 offset_{0, 0, 0};
  CameraStage applyAfter_ = CameraStage::Aim;
};

}  // namespace Platform
