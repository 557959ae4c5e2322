#include "platform/tween/Tweens.hpp"

#include "platform/tween/TweenEngine.hpp"

namespace Platform::Tweens {

Tween DOMove(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().Move(target, end, duration);
}
Tween DOMoveX(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 0, end, duration, false);
}
Tween DOMoveY(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 1, end, duration, false);
}
Tween DOMoveZ(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 2, end, duration, false);
}
Tween DOLocalMove(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().LocalMove(target, end, duration);
}
Tween DOLocalMoveX(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 0, end, duration, true);
}
Tween DOLocalMoveY(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 1, end, duration, true);
}
Tween DOLocalMoveZ(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().MoveAxis(target, 2, end, duration, true);
}

Tween DOJump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration) {
  return TweenEngine::Current().Jump(target, end, power, hops, duration, false);
}
Tween DOLocalJump(Ref<Transform> target, const Vector3& end, float power, int hops,
                  float duration) {
  return TweenEngine::Current().Jump(target, end, power, hops, duration, true);
}

Tween DORotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
               RotateMode mode) {
  return TweenEngine::Current().Rotate(target, eulerDegrees, duration, mode, false);
}
Tween DOLocalRotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
                    RotateMode mode) {
  return TweenEngine::Current().Rotate(target, eulerDegrees, duration, mode, true);
}

Tween DOScale(Ref<Transform> target, const Vector3& end, float duration) {
  return TweenEngine::Current().Scale(target, end, duration);
}
Tween DOScale(Ref<Transform> target, float end, float duration) {
  return TweenEngine::Current().Scale(target, Vector3(end), duration);
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
  return TweenEngine::Current().To(std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
         const Vector3& end, float duration) {
  return TweenEngine::Current().To(std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
         const Vector4& end, float duration) {
  return TweenEngine::Current().To(std::move(getter), std::move(setter), end, duration);
}
Tween To(float& value, float end, float duration) {
  return TweenEngine::Current().To(value, end, duration);
}

Sequence CreateSequence() { return TweenEngine::Current().CreateSequence(); }

Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  return TweenEngine::Current().DelayedCall(delay, std::move(callback), ignoreTimeScale);
}

int Kill(const Object& target, bool complete) { return TweenEngine::Current().Kill(target, complete); }
int KillAll(bool complete) { return TweenEngine::Current().KillAll(complete); }

void SetDefaultEase(Ease ease) { TweenEngine::Current().SetDefaultEase(ease); }

}  // namespace Platform::Tweens
