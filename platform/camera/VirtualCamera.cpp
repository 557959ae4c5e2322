#include "platform/camera/VirtualCamera.hpp"

#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/camera/CameraRegistry.hpp"
#include "platform/camera/Damping.hpp"
#include "platform/core/World.hpp"

namespace Platform {

namespace {

// The axes the follow offset and the damping are read in.
Quaternion AxesOf(OffsetAxes axes, const Transform& target) {
  switch (axes) {
    case OffsetAxes::World:
      return Math::Identity();
    case OffsetAxes::Target:
      return target.rotation();
    case OffsetAxes::TargetHeading: {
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

CameraNoise* VirtualCamera::noise() const {
  return Get<CameraNoise>();
}
CameraOffset* VirtualCamera::offset() const {
  return Get<CameraOffset>();
}

void VirtualCamera::OnEnable() {
  enableStamp_ = CameraRegistry::Of(world()).Add(*this);
  previousStateValid_ = false;
}

void VirtualCamera::OnDisable() {
  if (auto* registry = world().FindService<CameraRegistry>()) registry->Remove(*this);
  enableStamp_ = 0;
}

Vector3 VirtualCamera::Place(const Vector3& current, const Quaternion& rotation,
                             float deltaTime) const {
  const Transform* target = follow_.Get();
  if (!target || placement_.mode == FollowMode::None) return current;
  Vector3 desired;
  Quaternion axes;
  if (placement_.mode == FollowMode::FixedOffset) {
    axes = AxesOf(placement_.offsetAxes, *target);
    desired = target->position() + axes * placement_.followOffset;
  } else {
    axes = rotation;
    desired = target->position() - (rotation * Math::Forward) * placement_.cameraDistance;
  }
  if (!previousStateValid_) return desired;
  return DampInAxes(current, desired, axes, placement_.damping, deltaTime);
}

Quaternion VirtualCamera::Aim(const Vector3& position, const Quaternion& current,
                              float deltaTime) const {
  const Transform* target = lookAt_.Get();
  if (!target || aim_.mode == AimMode::KeepRotation) return current;
  Vector3 toTarget = target->position() + aim_.targetOffset - position;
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

  // 1. Placement: the raw position, kept on this transform.
  Quaternion rawRotation = self.rotation();
  Vector3 rawPosition = Place(self.position(), rawRotation, deltaTime);

  // 2. An offset after the placement moves the place the aim turns from.
  CameraState out{rawPosition, rawRotation, fieldOfView_};
  if (shift && shift->applyAfter() == CameraStage::Placement) shift->Apply(out);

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
