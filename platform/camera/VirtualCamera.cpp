#include "platform/camera/VirtualCamera.hpp"

#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/camera/CameraRegistry.hpp"
#include "platform/camera/Damping.hpp"
#include "platform/core/World.hpp"

namespace Platform {

namespace {

// The axes the follow offset and the damping are read in.
Quaternion BindingAxes(BindingMode binding, const Transform& target) {
  switch (binding) {
    case BindingMode::WorldSpace:
      return Math::Identity();
    case BindingMode::LockToTarget:
      return target.rotation();
    case BindingMode::LockToTargetWithWorldUp: {
      Vector3 f = target.forward();
      f.y = 0;
      return Math::LookRotation(f);  // identity when the target looks straight up
    }
  }
  return Math::Identity();
}

// Moves from current towards desired, each axis of `axes` damped on its own.
Vector3 DampInAxes(const Vector3& current, const Vector3& desired, const Quaternion& axes,
                   const Vector3& damping, float deltaTime) {
  Vector3 local = glm::inverse(axes) * (desired - current);
  local.x *= Damping::Fraction(damping.x, deltaTime);
  local.y *= Damping::Fraction(damping.y, deltaTime);
  local.z *= Damping::Fraction(damping.z, deltaTime);
  return current + axes * local;
}

}  // namespace

CameraNoise* VirtualCamera::noise() const { return GetComponent<CameraNoise>(); }
CameraOffset* VirtualCamera::offset() const { return GetComponent<CameraOffset>(); }

void VirtualCamera::OnEnable() {
  enableStamp_ = CameraRegistry::Of(world()).Add(*this);
  previousStateValid_ = false;
}

void VirtualCamera::OnDisable() {
  if (auto* registry = world().FindService<CameraRegistry>()) registry->Remove(*this);
  enableStamp_ = 0;
}

Vector3 VirtualCamera::PlaceBody(const Vector3& current, const Quaternion& rotation,
                                 float deltaTime) const {
  const Transform* target = follow_.Get();
  if (!target || body_.mode == BodyMode::None) return current;
  Vector3 desired;
  Quaternion axes;
  if (body_.mode == BodyMode::Transposer) {
    axes = BindingAxes(body_.binding, *target);
    desired = target->position() + axes * body_.followOffset;
  } else {
    axes = rotation;
    desired = target->position() - (rotation * Math::Forward) * body_.cameraDistance;
  }
  if (!previousStateValid_) return desired;
  return DampInAxes(current, desired, axes, body_.damping, deltaTime);
}

Quaternion VirtualCamera::Aim(const Vector3& position, const Quaternion& current,
                              float deltaTime) const {
  const Transform* target = lookAt_.Get();
  if (!target || aim_.mode == AimMode::DoNothing) return current;
  Vector3 toTarget = target->position() + aim_.trackedObjectOffset - position;
  if (Math::Normalize(toTarget) == Math::Zero) return current;  // sitting on the target
  Quaternion desired = Math::LookRotation(toTarget, Math::Up);
  if (!previousStateValid_) return desired;
  return Math::Slerp(current, desired, Damping::Fraction(aim_.damping, deltaTime));
}

const CameraState& VirtualCamera::UpdateCameraState(float deltaTime) {
  Transform& self = transform();
  CameraOffset* shift = offset();
  if (shift && !shift->enabled()) shift = nullptr;
  CameraNoise* shake = noise();
  if (shake && !shake->enabled()) shake = nullptr;

  // 1. Body: the raw position, kept on this transform.
  Quaternion rawRotation = self.rotation();
  Vector3 rawPosition = PlaceBody(self.position(), rawRotation, deltaTime);

  // 2. An offset after the body moves the place the aim turns from.
  CameraState out{rawPosition, rawRotation, fieldOfView_};
  if (shift && shift->applyAfter() == CameraStage::Body) shift->Apply(out);

  // 3. Aim, from the (possibly shifted) position; the rotation is raw too.
  rawRotation = Aim(out.position, rawRotation, deltaTime);
  out.rotation = rawRotation;
  self.SetPositionAndRotation(rawPosition, rawRotation);

  // 4. Corrections on the output only.
  if (shift && shift->applyAfter() == CameraStage::Aim) shift->Apply(out);
  if (shake) shake->Apply(out, deltaTime);

  previousStateValid_ = true;
  state_ = out;
  return state_;
}

}  // namespace Platform
