#pragma once
// How a rotation tween reaches its end angles.
#include <cstdint>

namespace Platform {

enum class RotateMode : uint8_t {
  // The shortest turn between the start rotation and the end rotation (a
  // spherical interpolation, at most 180 degrees; exactly 180 may go either way).
  Shortest,
  // The Euler angles themselves are interpolated from the start angles (read
  // in [0, 360)) to the end angles, so 0 -> 360 turns a whole revolution and
  // incremental loops spin without end.
  FullAngle,
};

}  // namespace Platform
