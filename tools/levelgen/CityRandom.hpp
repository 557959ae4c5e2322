#pragma once
// The level generator's random numbers: SplitMix64, written out here so that
// a seed gives the same city with every compiler and standard library (the
// standard distributions are free to differ between them).
#include <cstdint>

namespace LevelGen {

class CityRandom {
 public:
  explicit CityRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // A whole number in [0, n); n must be at least 1.
  std::uint32_t Below(std::uint32_t n);
  // A whole number in [lo, hi]; lo must not be above hi.
  std::int32_t Between(std::int32_t lo, std::int32_t hi);

 private:
  std::uint64_t state_;
};

}  // namespace LevelGen
