/*
 * Turns a haptic preset into pulse lengths and hands them to the browser in a single call, keeping
 * no state between calls.
 */
#include "PageVibration.hpp"

#include <emscripten/emscripten.h>

// One vibration, or on-off-on when `again` is set; nothing where the browser
// has no navigator.vibrate (desktop browsers, iOS).
EM_JS(void, cyclone_page_vibrate, (int on, int off, int again), {
  if (!navigator.vibrate) return;
  navigator.vibrate(again > 0 ? [ on, off, again ] : on);
});

namespace App {

PageVibration::Pattern PageVibration::PatternFor(Platform::HapticPreset preset) {
  using Platform::HapticPreset;
  // Without a default case, compilers can warn when a new preset has no pattern; an unlisted value
  // gets zeros and stays silent.
  switch (preset) {
    case HapticPreset::Selection:
      return {10, 0, 0};
    case HapticPreset::Success:
      return {40, 60, 80};
    case HapticPreset::Warning:
      return {80, 80, 80};
    case HapticPreset::Failure:
      return {250, 0, 0};
    case HapticPreset::RigidImpact:
      return {20, 0, 0};
    case HapticPreset::SoftImpact:
      return {45, 0, 0};
    case HapticPreset::LightImpact:
      return {15, 0, 0};
    case HapticPreset::MediumImpact:
      return {30, 0, 0};
    case HapticPreset::HeavyImpact:
      return {60, 0, 0};
  }
  return {0, 0, 0};
}

void PageVibration::Play(Platform::HapticPreset preset) {
  const Pattern pattern = PatternFor(preset);
  // Vibrating for 0 would cancel a pulse still running, so an empty pattern never reaches the
  // browser.
  if (pattern.on <= 0) return;
  cyclone_page_vibrate(pattern.on, pattern.off, pattern.again);
}

}  // namespace App
