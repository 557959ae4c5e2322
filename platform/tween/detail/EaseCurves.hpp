#pragma once
// The easing curves themselves, inline: the tween update calls them once per
// tween per frame, and a call there costs as much as the simpler curves.
// Ease.hpp's EvaluateEase() is the same code out of line. Internal to the
// tween engine.
#include <cmath>

#include "platform/tween/Ease.hpp"

namespace Platform::TweenDetail {
namespace EaseParts {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The power curves share one shape: in = t^n, out = 1 - (1 - t)^n, in-out
// joins the two at t = 0.5.
template <int N>
inline float Pow(float x) {
  float r = x;
  for (int i = 1; i < N; ++i) r *= x;
  return r;
}
template <int N>
inline float In(float t) {
  return Pow<N>(t);
}
template <int N>
inline float Out(float t) {
  return 1.0f - Pow<N>(1.0f - t);
}
template <int N>
inline float InOut(float t) {
  return t < 0.5f ? Pow<N>(2.0f * t) * 0.5f : 1.0f - Pow<N>(2.0f - 2.0f * t) * 0.5f;
}

}  // namespace EaseParts

// Inlined into the tween update loop; EvaluateEase() is this, out of line.
[[gnu::always_inline]] inline float EaseCurve(Ease ease, float t) {
  using namespace EaseParts;
  // Clamping also maps NaN to 0 (the comparisons are false for NaN).
  if (!(t > 0.0f)) return 0.0f;
  if (!(t < 1.0f)) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
      return In<2>(t);
    case Ease::OutQuad:
      return Out<2>(t);
    case Ease::InOutQuad:
      return InOut<2>(t);
    case Ease::InCubic:
      return In<3>(t);
    case Ease::OutCubic:
      return Out<3>(t);
    case Ease::InOutCubic:
      return InOut<3>(t);
    case Ease::InQuart:
      return In<4>(t);
    case Ease::OutQuart:
      return Out<4>(t);
    case Ease::InOutQuart:
      return InOut<4>(t);
    case Ease::InQuint:
      return In<5>(t);
    case Ease::OutQuint:
      return Out<5>(t);
    case Ease::InOutQuint:
      return InOut<5>(t);
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - Pow<2>(-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
      }
      float u = 2.0f * t - 2.0f;
      return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
    case Ease::InOutElastic:
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                          std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                            0.5f
                      : std::exp2(-20.0f * t + 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f +
                            1.0f;
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
  }
  return t;
}

}  // namespace Platform::TweenDetail
