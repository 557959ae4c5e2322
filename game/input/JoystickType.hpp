#pragma once
// Where a VariableJoystick's background sits:
//   Fixed     always shown at its place in the layout;
//   Floating  hidden until a touch begins, then shown under the finger;
//   Dynamic   as Floating, and it trails the finger once pushed past
//             moveThreshold.
#include <cstdint>

enum class JoystickType : std::int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };
