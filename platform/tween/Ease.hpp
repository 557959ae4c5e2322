#pragma once
// Easing curves: how a tween's progress in time maps to progress in value.
//
// Evaluate takes the time fraction t in [0, 1] and returns the value
// fraction. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1;
// between them back and elastic curves overshoot (below 0 or above 1), the
// others stay inside [0, 1]. Inputs outside [0, 1] are clamped. The family is
// Robert Penner's, with the constants easings.net uses (back 1.70158,
// elastic period 1/3 of the span, bounce 7.5625 / 2.75).
#include <cstdint>
#include <string_view>

namespace Platform {

// One curve family a line (in, out, in-out), kept so by hand.
// clang-format off
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The value fraction at time fraction t (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t);
// "OutQuad", "InOutBack"...; "Unknown" for a value outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace Platform
