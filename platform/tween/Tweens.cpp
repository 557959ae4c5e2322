/*
 * Forwards each tween request to the engine that TweenEngine::Current() returns, so callers need
 * no engine reference. The functions keep no state of their own: the engine is looked up anew on
 * every call, and a tween belongs to whichever one is current when it is made. World and local
 * variants mostly share one engine method and differ in a trailing flag, while single-axis moves
 * also pass an axis index.
 */
#include "platform/tween/Tweens.hpp"

#include "platform/tween/TweenEngine.hpp"

namespace Platform::Tweens {

Tween Move(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().Move(target, end, duration);
}
Tween MoveX(Ref<Transform> target, float end, float duration) {
  // Axis 0 is x, 1 is y and 2 is z; the last argument is false for world position and true for
  // local.
  return TweenEngine::Current().MoveAxis(target, 0, end, duration, false);
}
Tween MoveY(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 1, end, duration, false);
}
Tween MoveZ(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 2, end, duration, false);
}
Tween LocalMove(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().LocalMove(target, end, duration);
}
Tween LocalMoveX(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 0, end, duration, true);
}
Tween LocalMoveY(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 1, end, duration, true);
}
Tween LocalMoveZ(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 2, end, duration, true);
}

Tween Jump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration) {
  // The hops share the duration equally: 2 hops over 1 second give two arcs of 0.5 seconds, each
  // rising by power.
  return TweenEngine::Current().Jump(target, end, power, hops, duration, false);
}
Tween LocalJump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration) {
  return TweenEngine::Current().Jump(target, end, power, hops, duration, true);
}

Tween Rotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration, RotateMode mode) {
  // The mode decides the path: from y = 0 to y = 270, Shortest turns 90 degrees backwards, while
  // FullAngle sweeps all 270 degrees forwards.
  return TweenEngine::Current().Rotate(target, eulerDegrees, duration, mode, false);
}
Tween LocalRotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
                  RotateMode mode) {
  return TweenEngine::Current().Rotate(target, eulerDegrees, duration, mode, true);
}

Tween Scale(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().Scale(target, end, duration);
}
Tween Scale(Ref<Transform> target, float end, float duration) {
  // One number scales all axes alike, so an end of 2 becomes (2, 2, 2).
  return TweenEngine::Current().Scale(target, Vector3(end), duration);
}

Tween Animate(std::function<float()> getter, std::function<void(float)> setter, float end,
              float duration) {
  // Both functions were taken by value, so moving them on avoids a second copy of whatever they
  // captured.
  return TweenEngine::Current().Animate(std::move(getter), std::move(setter), end, duration);
}
Tween Animate(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
              const Vector3& end, float duration) {
  return TweenEngine::Current().Animate(std::move(getter), std::move(setter), end, duration);
}
Tween Animate(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
              const Vector4& end, float duration) {
  return TweenEngine::Current().Animate(std::move(getter), std::move(setter), end, duration);
}
Tween Animate(float& value, float end, float duration) {
  // Passed on by reference, because the tween writes into the caller's own float.
  return TweenEngine::Current().Animate(value, end, duration);
}

Sequence NewSequence() {
  return TweenEngine::Current().NewSequence();
}

Tween After(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  return TweenEngine::Current().After(delay, std::move(callback), ignoreTimeScale);
}

int Kill(const Object& target, bool complete) {
  // With complete set, the tweens finish as completed; otherwise they are dropped and their
  // callbacks no longer run.
  return TweenEngine::Current().Kill(target, complete);
}
int KillAll(bool complete) {
  return TweenEngine::Current().KillAll(complete);
}

void SetDefaultEase(Ease ease) {
  // Each tween stores its own ease, so those already made keep theirs.
  TweenEngine::Current().SetDefaultEase(ease);
}

}  // namespace Platform::Tweens
