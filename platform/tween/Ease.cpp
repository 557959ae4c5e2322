/*
 * Hands curve evaluation to the shared curve code and turns an enum value into its name by table
 * lookup.
 */
#include "platform/tween/Ease.hpp"

#include "platform/tween/detail/EaseCurves.hpp"

namespace Platform {

float EvaluateEase(Ease ease, float t) {
  return TweenDetail::EaseCurve(ease, t);
}

std::string_view EaseName(Ease ease) {
  // Names stand in enum order because the value is the index; one left out would shift those after
  // it.
  static constexpr std::string_view kNames[kEaseCount] = {
      "Linear",      "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
      "InOutQuad",   "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",  "OutQuart",
      "InOutQuart",  "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",   "OutExpo",
      "InOutExpo",   "InCirc",    "OutCirc",    "InOutCirc",    "InBack",   "OutBack",
      "InOutBack",   "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce",
      "InOutBounce",
  };
  auto i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Unknown");
}

}  // namespace Platform
