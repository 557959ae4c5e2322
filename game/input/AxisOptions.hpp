#pragma once
// Which input axes a joystick keeps: both, or only one (the other reads 0).
#include <cstdint>

enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };
