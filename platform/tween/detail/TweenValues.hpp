#pragma once
// The part of a tween slot that vector tweens, targets, delays and
// sequences use, apart from the hot line so float tweens never load it.
// Internal to the engine.
#include <cstdint>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/detail/SequenceItem.hpp"

namespace Platform::TweenDetail {

struct alignas(64) TweenValues {  // one cache line
  // Vector kinds. Before the start `change` holds the end value; from the
  // start on `from` is the start value and `change` the end minus the start.
  // Shortest rotations: `from` is the start quaternion (x, y, z, w) and
  // `change` the turn's unit axis and angle in radians (x, y, z, angle).
  Vector4 from{0.0f};
  Vector4 change{0.0f};
  ObjectHandle targetHandle;  // the object whose death kills the tween
  float delay = 0;            // seconds before the first loop, >= 0
  float jumpPower = 0;        // jumps: arc height in units
  uint32_t parent = kNoSlot;  // owning sequence's slot
  uint16_t hops = 1;          // jumps: number of equal hops
};

}  // namespace Platform::TweenDetail
