#pragma once
// The level choice's own random generator: Knuth's subtractive generator in
// the classic 55-entry form, seeded with the level index.
//
// The game relies on this exact sequence: the same seed must give the same
// level on every platform and in every version, so that a retried level and
// a restarted game offer the same city. All arithmetic is 32-bit signed and
// wraps on overflow as two's complement (the seeding step can overflow with
// large seeds); the wrap is done through unsigned arithmetic so it is defined
// behaviour in C++.
//
// Seeded with 0 the first sample is 0.7262432699679598, with 1 it is
// 0.24866858415709278. Negative seeds act as their absolute value;
// INT32_MIN acts as INT32_MAX.
#include <array>
#include <cstdint>

namespace Vantorel::Helpers {

class SubtractiveRandom {
 public:
  static constexpr std::int32_t MBIG = 2147483647;
  static constexpr std::int32_t MSEED = 161803398;

  explicit SubtractiveRandom(std::int32_t seed);

  // Uniform in [0, 1): the next raw value times 1 / MBIG.
  double Sample();
  // Uniform in [0, maxExclusive): Sample() * maxExclusive truncated toward
  // zero. 0 for maxExclusive <= 0.
  std::int32_t Next(std::int32_t maxExclusive);

 private:
  std::int32_t InternalSample();

  // Entries 1..55 are the generator's state; entry 0 is unused.
  std::array<std::int32_t, 56> table_{};
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace Vantorel::Helpers
