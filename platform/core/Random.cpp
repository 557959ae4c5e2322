/*
 * Holds four words of generator state and moves them on by one step per draw. The float and int
 * forms all draw through NextUInt, so each draw shifts what later callers receive. The functions
 * in namespace Random forward to the current World's generator.
 */
#include "platform/core/Random.hpp"

#include "platform/core/World.hpp"

namespace Platform {

void RandomGenerator::InitState(uint32_t seed) {
  // Spread the seed over the four words (the same recurrence as MT19937's
  // initialisation), so nearby seeds give unrelated sequences.
  x_ = seed;
  y_ = x_ * 1812433253u + 1u;
  z_ = y_ * 1812433253u + 1u;
  w_ = z_ * 1812433253u + 1u;
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t RandomGenerator::NextUInt() {
  uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

float RandomGenerator::Value() {
  // Keeps the low 23 bits, which a float holds exactly, so a draw of 0x7FFFFF gives exactly 1.
  return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomGenerator::Range(float min, float max) {
  return min + (max - min) * Value();
}

int RandomGenerator::Range(int min, int maxExclusive) {
  // An empty range returns before drawing, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  uint32_t span = static_cast<uint32_t>(maxExclusive - min);
  // Range(3, 7) has a span of 4; a draw of 10 leaves remainder 2 and returns 5.
  return min + static_cast<int>(NextUInt() % span);
}

namespace Random {
void InitState(uint32_t seed) {
  World::Current().random().InitState(seed);
}
float value() {
  return World::Current().random().Value();
}
float Range(float min, float max) {
  return World::Current().random().Range(min, max);
}
int Range(int min, int maxExclusive) {
  return World::Current().random().Range(min, maxExclusive);
}
}  // namespace Random

}  // namespace Platform
