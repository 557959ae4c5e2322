#pragma once
// 32-bit game numbers (gold, prices, tornado power, width and income) built
// from stored levels and authored tuning. Both are outside data, so a sum or
// product past the 32-bit range stops at the range's edge instead of being
// undefined: a price nobody can pay stays unaffordable, a tornado past every
// building stays past them, and no number wraps to a small or negative one.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Game::Helpers {

constexpr std::int32_t HeldToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  // b comes from a 32-bit number or its negation, so the 64-bit sum is exact.
  return HeldToInt32(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t SaturatingMultiply(std::int32_t a, std::int32_t b) {
  // Two 32-bit factors always fit a 64-bit product.
  return HeldToInt32(static_cast<std::int64_t>(a) * b);
}

}  // namespace Game::Helpers
