#pragma once
// Tweens: the static entry points game code uses, on the current World's
// tween engine (World::Current()), so no World reference is needed:
//
//   Tweens::LocalJump(transform, end, 2.0f, 1, 0.5f).WithEase(Ease::Linear).Then(fn);
//   Tweens::Rotate(spinner, {0, -180, 0}, 4.0f, RotateMode::FullAngle)
//       .WithEase(Ease::Linear).Loop(-1, LoopType::Incremental);
//   Tweens::After(2.0f, [=] { pool.Release(text); });  // unscaled time
//
// Durations and delays are in seconds, angles in degrees. Every tween starts
// at the next tween update and reads its start value then; see
// TweenEngine.hpp for the rules on timing, callbacks and bad input.
#include <functional>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/LoopType.hpp"
#include "platform/tween/RotateMode.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"

namespace Platform::Tweens {

// World position / local position, all axes or one.
Tween Move(Ref<Transform> target, const Vector3& end, float duration);
Tween MoveX(Ref<Transform> target, float end, float duration);
Tween MoveY(Ref<Transform> target, float end, float duration);
Tween MoveZ(Ref<Transform> target, float end, float duration);
Tween LocalMove(Ref<Transform> target, const Vector3& end, float duration);
Tween LocalMoveX(Ref<Transform> target, float end, float duration);
Tween LocalMoveY(Ref<Transform> target, float end, float duration);
Tween LocalMoveZ(Ref<Transform> target, float end, float duration);

// Moves to `end` with `hops` equal arcs of height `power` added to y.
Tween Jump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration);
Tween LocalJump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration);

// To Euler angles (degrees, applied z, x, y).
Tween Rotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
             RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Shortest);

// Local scale.
Tween Scale(Ref<Transform> target, const Vector3& end, float duration);
Tween Scale(Ref<Transform> target, float end, float duration);

// Generic tweens. The getter is read once, at the start; the setter gets every
// value. Tie the tween to the object it writes with BindTo, so it dies with it.
Tween Animate(std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration);
Tween Animate(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
              const Vector3& end, float duration);
// Colours as RGBA vectors.
Tween Animate(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
              const Vector4& end, float duration);
// Writes `value` directly; it must outlive the tween (or tie it with BindTo).
Tween Animate(float& value, float end, float duration);

// The fill amount of an image (any object with fillAmount() and
// SetFillAmount(float)); the tween dies with the image.
template <class Image>
Tween Fill(Image& image, float end, float duration) {
  Ref<Image> ref(image);
  return Animate([ref] { return ref ? ref->fillAmount() : 0.0f; },
                 [ref](float v) {
                   if (ref) ref->SetFillAmount(v);
                 },
                 end, duration)
      .BindTo(image);
}

Sequence NewSequence();
// Calls `callback` once after `delay` seconds, on unscaled time by default.
Tween After(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

// Kills the tweens whose target is `target`; returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

// The ease of tweens made from now on in the current World (out-quad by default).
void SetDefaultEase(Ease ease);

}  // namespace Platform::Tweens
