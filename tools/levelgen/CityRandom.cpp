#include "tools/levelgen/CityRandom.hpp"

namespace LevelGen {

std::uint64_t CityRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint32_t CityRandom::Below(std::uint32_t n) {
  // The high 32 bits scaled to [0, n): a bias of at most n / 2^32, far below
  // anything a city could show.
  return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
}

std::int32_t CityRandom::Between(std::int32_t lo, std::int32_t hi) {
  return lo + static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(hi - lo) + 1));
}

}  // namespace LevelGen
