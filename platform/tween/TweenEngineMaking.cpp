// TweenEngine, making tweens: each maker checks its target and end value,
// takes a slot, and keeps the end value until the tween starts.
#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/core/Log.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

using namespace TweenDetail;

// The comparison turns away NaN as well as negatives, and isfinite turns away infinity, so -2, NaN
// and infinity all become 0. A length of 0 is valid: Advance ends a tween with a finite loop count
// in the same update that starts it.
float TweenEngine::CheckedDuration(float duration) {
  if (duration >= 0 && std::isfinite(duration)) return duration;
  if (!warnedDuration_) {
    warnedDuration_ = true;
    Debug::LogError("Tween duration " + std::to_string(duration) +
                    " is negative or not a number; it counts as 0. Pass a duration in seconds "
                    ">= 0. (Reported once.)");
  }
  return 0;
}

// Applies the rule of CheckedDuration with a flag of its own, so a bad duration reported earlier
// does not silence the first bad delay.
float TweenEngine::CheckedDelay(float delay) {
  if (delay >= 0 && std::isfinite(delay)) return delay;
  if (!warnedDelay_) {
    warnedDelay_ = true;
    Debug::LogError("Tween delay " + std::to_string(delay) +
                    " is negative or not a number; it counts as 0. (Reported once.)");
  }
  return 0;
}

// Shared start of the transform makers. Both checks come before Allocate, so a refused call takes
// no slot; callers must test for null before setting further fields.
TweenSlot* TweenEngine::AllocateOnTransform(const char* what, TweenKind kind,
                                            const Ref<Transform>& target, const Vector4& end,
                                            float duration) {
  Transform* t = target.Get();
  if (!t) {
    Debug::LogError(std::string(what) +
                    ": the target transform is missing or destroyed; no tween was made.");
    return nullptr;
  }
  if (!IsFinite(end)) {
    Debug::LogError(std::string(what) + ": the end value is not a number; no tween was made.");
    return nullptr;
  }
  Slot& s = Allocate(kind, CheckedDuration(duration));
  s.target = t;
  // Once the tween is playing, Advance looks for a dead target only on slots with this flag, and
  // kills the tween instead of writing to it.
  s.hasTarget = true;
  Values& v = ValuesOf(s);
  v.targetHandle = t->handle();
  // Start makes the same split when it subtracts the start value: vector kinds use the Values
  // entry, the others the single float in the slot. Moving x from 2 to 10 keeps 10 here and
  // becomes a change of 8 at the start.
  if (IsVectorKind(kind)) {
    v.change = end;
  } else {
    s.change1 = end.x;
  }
  return &s;
}

Tween TweenEngine::Move(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Move tween", TweenKind::Move, target, Vector4(end, 0), duration);
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::LocalMove(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Local move tween", TweenKind::LocalMove, target, Vector4(end, 0),
                                duration);
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::MoveAxis(Ref<Transform> target, int axis, float end, float duration,
                            bool local) {
  // Start and ApplyValue index the position with this number, so it must be checked before the
  // narrowing cast below, which would turn 256 into a valid-looking 0.
  if (axis < 0 || axis > 2) {
    Debug::LogError("Move axis tween: axis " + std::to_string(axis) +
                    " is not 0 (x), 1 (y) or 2 (z); no tween was made.");
    return Tween();
  }
  Slot* s = AllocateOnTransform(local ? "Local move axis tween" : "Move axis tween",
                                local ? TweenKind::LocalMoveAxis : TweenKind::MoveAxis, target,
                                Vector4(end, 0, 0, 0), duration);
  if (!s) return Tween();
  s->axis = static_cast<uint8_t>(axis);
  return HandleOf(*s);
}

Tween TweenEngine::Jump(Ref<Transform> target, const Vector3& end, float power, int hops,
                        float duration, bool local) {
  const char* what = local ? "Local jump tween" : "Jump tween";
  // AllocateOnTransform sees only the end position, so the height needs its own check, made before
  // a slot is taken.
  if (!std::isfinite(power)) {
    Debug::LogError(std::string(what) + ": the jump height is not a number; no tween was made.");
    return Tween();
  }
  Slot* s = AllocateOnTransform(what, local ? TweenKind::LocalJump : TweenKind::Jump, target,
                                Vector4(end, 0), duration);
  if (!s) return Tween();
  ValuesOf(*s).jumpPower = power;
  // Zero or negative hops become 1, and 70000 becomes 65535. Without the upper limit 65536 would
  // wrap to 0 in the 16-bit field, and HopArc would then give no height at all.
  ValuesOf(*s).hops = static_cast<uint16_t>(std::clamp(hops, 1, 0xFFFF));
  return HandleOf(*s);
}

Tween TweenEngine::Rotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
                          RotateMode mode, bool local) {
  const char* what = local ? "Local rotate tween" : "Rotate tween";
  // Checked ahead of the conversion to a quaternion, so the error can speak of the angles the
  // caller passed.
  if (!IsFinite(Vector4(eulerDegrees, 0))) {
    Debug::LogError(std::string(what) + ": the end angles are not a number; no tween was made.");
    return Tween();
  }
  Slot* s;
  // Shortest keeps the end as a quaternion, which Start replaces with an axis and an angle of at
  // most half a turn: from 0 to 350 degrees about one axis turns 10 degrees backward. The other
  // modes keep plain angles and interpolate them, so the same call turns 350 degrees forward.
  if (mode == RotateMode::Shortest) {
    s = AllocateOnTransform(what, local ? TweenKind::LocalRotate : TweenKind::Rotate, target,
                            ToVector4(Math::Euler(eulerDegrees)), duration);
  } else {
    s = AllocateOnTransform(what, local ? TweenKind::LocalRotateEuler : TweenKind::RotateEuler,
                            target, Vector4(eulerDegrees, 0), duration);
  }
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::Scale(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Scale tween", TweenKind::Scale, target, Vector4(end, 0), duration);
  return s ? HandleOf(*s) : Tween();
}

// The slot keeps only the address of the float: Start reads the start value through it, so the
// variable must stay in place for as long as the tween lives.
Tween TweenEngine::Animate(float& value, float end, float duration) {
  if (!std::isfinite(end)) {
    Debug::LogError("Float tween: the end value is not a number; no tween was made.");
    return Tween();
  }
  Slot& s = Allocate(TweenKind::FloatRef, CheckedDuration(duration));
  s.target = &value;
  s.change1 = end;
  return HandleOf(s);
}

// One checked start for the getter / setter tweens; T is float, Vector3 or
// Vector4 and the end value travels as a Vector4.
template <class T>
Tween TweenEngine::MakeAccessorTween(const char* what, TweenKind kind, TweenAccessor<T> accessor,
                                     const Vector4& end, float duration) {
  // Calling an empty std::function throws, so both are required before a slot is taken.
  if (!accessor.get || !accessor.set) {
    Debug::LogError(std::string(what) + ": the getter or the setter is empty; no tween was made.");
    return Tween();
  }
  if (!IsFinite(end)) {
    Debug::LogError(std::string(what) + ": the end value is not a number; no tween was made.");
    return Tween();
  }
  Slot& s = Allocate(kind, CheckedDuration(duration));
  if (IsVectorKind(kind)) {
    ValuesOf(s).change = end;
  } else {
    s.change1 = end.x;
  }
  ExtrasOf(s).accessor = std::move(accessor);
  // Has to follow the move above, since the address is that of the setter inside the extras.
  // WriteFloatSetter casts it back to a function taking a float; the vector types go through
  // WriteAccessor instead.
  if constexpr (std::is_same_v<T, float>) {
    // The update calls the setter straight from the slot, without looking
    // the accessor up: it stays put in its extras until the slot is freed.
    s.target = &std::get<TweenAccessor<float>>(ExtrasOf(s).accessor).set;
  }
  return HandleOf(s);
}

Tween TweenEngine::Animate(std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration) {
  return MakeAccessorTween("Float tween", TweenKind::FloatAccessor,
                           TweenAccessor<float>{std::move(getter), std::move(setter)}, Vector4(end),
                           duration);
}

Tween TweenEngine::Animate(std::function<Vector3()> getter,
                           std::function<void(const Vector3&)> setter, const Vector3& end,
                           float duration) {
  // The fourth component is 0 here and in the start value Start reads, so it stays 0 and only x, y
  // and z reach the setter.
  return MakeAccessorTween("Vector tween", TweenKind::Vector3Accessor,
                           TweenAccessor<Vector3>{std::move(getter), std::move(setter)},
                           Vector4(end, 0), duration);
}

Tween TweenEngine::Animate(std::function<Vector4()> getter,
                           std::function<void(const Vector4&)> setter, const Vector4& end,
                           float duration) {
  return MakeAccessorTween("Colour tween", TweenKind::Vector4Accessor,
                           TweenAccessor<Vector4>{std::move(getter), std::move(setter)}, end,
                           duration);
}

// The length begins at 0 and grows as tweens, callbacks and intervals are added; CanEditSequence
// refuses additions once the sequence has started or been nested.
Sequence TweenEngine::NewSequence() {
  Slot& s = Allocate(TweenKind::Sequence, 0);
  s.ease = Ease::Linear;
  return Sequence(id_, s.index, s.generation);
}

// A delayed call is a tween that writes nothing and lasts as long as the delay: After(2, f) plays
// for 2 seconds, then its Complete event makes Deliver call f. With ignoreTimeScale set, Update
// steps it by the unscaled time.
Tween TweenEngine::After(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  Slot& s = Allocate(TweenKind::Empty, CheckedDelay(delay));
  s.ease = Ease::Linear;
  s.ignoreTimeScale = ignoreTimeScale;
  // Must be read before the move on the next line, which leaves the callback in an unspecified
  // state. Without this flag Advance emits no Complete event.
  s.hasThen = static_cast<bool>(callback);
  ExtrasOf(s).onComplete = std::move(callback);
  return HandleOf(s);
}

}  // namespace Platform
