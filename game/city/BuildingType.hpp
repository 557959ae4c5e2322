#pragma once
// The size class of a building. Level files may name it; no behaviour uses
// it.
#include <cstdint>

enum class BuildingType : std::int32_t {
  XSmall = 0,
  Small = 1,
  Medium = 2,
  Large = 3,
  XLarge = 4,
  XXLarge = 5
};
