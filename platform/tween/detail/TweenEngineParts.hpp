#pragma once
// The parts of TweenEngine its source files share (TweenEngine.cpp, and the
// TweenEngine*.cpp files beside it: making, values, the update, sequences).
// Internal to the engine and to its handles.
//
// Hot paths (the update loop, a sequence's timeline) reach slots through
// SlotAt / ValuesOf / ExtrasOf and write values through Apply, so those are
// defined here, inline, for every file that calls them.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/Math.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "platform/tween/detail/EaseCurves.hpp"

namespace Platform::TweenDetail {

inline constexpr uint32_t kChunkBits = 10;
inline constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Times within this many seconds count as reached, so that a 0.5 s tween
// stepped by 30 frames of 1/60 s ends on the 30th frame despite rounding.
inline constexpr float kTimeEpsilon = 1e-5f;

inline bool IsFinite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
inline Vector3 Xyz(const Vector4& v) {
  return {v.x, v.y, v.z};
}
inline Quaternion ToQuaternion(const Vector4& v) {
  return Quaternion(v.w, v.x, v.y, v.z);
}
inline Vector4 ToVector4(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Transform& TargetTransform(const TweenSlot& s) {
  return *static_cast<Transform*>(s.target);
}

// A float getter / setter tween's slot points at its setter. False (the
// exception logged) when the setter throws.
bool WriteFloatSetter(const TweenSlot& s, float value);

}  // namespace Platform::TweenDetail

namespace Platform {

// Hot lines of consecutive slots sit side by side; the rest apart from them.
struct TweenEngine::Chunk {
  std::array<TweenDetail::TweenSlot, TweenDetail::kChunkSize> slots;
  std::array<TweenDetail::TweenValues, TweenDetail::kChunkSize> values;
  std::array<TweenDetail::TweenSlotExtras, TweenDetail::kChunkSize> extras;
};

inline TweenDetail::TweenSlot& TweenEngine::SlotAt(uint32_t index) const {
  using namespace TweenDetail;
  return chunks_[index >> kChunkBits]->slots[index & (kChunkSize - 1)];
}

inline TweenDetail::TweenValues& TweenEngine::ValuesOf(const Slot& slot) const {
  using namespace TweenDetail;
  return chunks_[slot.index >> kChunkBits]->values[slot.index & (kChunkSize - 1)];
}

inline TweenDetail::TweenSlotExtras& TweenEngine::ExtrasOf(const Slot& slot) const {
  using namespace TweenDetail;
  return chunks_[slot.index >> kChunkBits]->extras[slot.index & (kChunkSize - 1)];
}

// Writes the value of `loop` at `localTime` seconds into it. False when the
// tween must die (a setter threw, or a nested tween's target is gone).
// Inlined into the update loop: the ease and the float write are its hot path.
[[gnu::always_inline]] inline bool TweenEngine::Apply(Slot& s, int loop, float localTime) {
  if (s.kind == TweenDetail::TweenKind::Sequence) return ApplySequence(s, loop, localTime);
  const float frac = s.duration > 0 ? localTime / s.duration : 1.0f;
  const float t = (s.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - frac : frac;
  const float e = TweenDetail::EaseCurve(s.ease, t);
  const float r =
      s.loopType == LoopType::Incremental ? e + static_cast<float>(loop - s.fromLoop) : e;
  if (s.kind == TweenDetail::TweenKind::FloatRef) {
    *static_cast<float*>(s.target) = s.from1 + s.change1 * r;
    return true;
  }
  if (s.kind == TweenDetail::TweenKind::FloatAccessor)
    return TweenDetail::WriteFloatSetter(s, s.from1 + s.change1 * r);
  return ApplyValue(s, e, r);
}

}  // namespace Platform
