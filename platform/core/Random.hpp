#pragma once
// The world-wide random generator (xorshift128, a fixed algorithm, so a seed
// reproduces a run). The static functions use the current World's generator.
#include <cstdint>

namespace Platform {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 0x5EED) { InitState(seed); }
  void InitState(uint32_t seed);
  uint32_t NextUInt();
  // Uniform in the closed range [0, 1].
  float Value();
  // Uniform float in the closed range [min, max].
  float Range(float min, float max);
  // Uniform int in [min, max) (min when the range is empty).
  int Range(int min, int maxExclusive);

 private:
  uint32_t x_, y_, z_, w_;
};

namespace Random {
void InitState(uint32_t seed);
float value();
float Range(float min, float max);
int Range(int min, int maxExclusive);
}  // namespace Random

}  // namespace Platform
