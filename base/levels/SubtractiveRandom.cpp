/*
 * Fills a 55-entry table from the seed, then yields numbers by subtracting one entry from another
 * and writing the result back as new state. Two cursors walk the table in step, so a result
 * depends on the seed and on how many draws came before it.
 */
#include "base/levels/SubtractiveRandom.hpp"

#include <limits>

namespace Vantorel::Helpers {

namespace {

// 32-bit wrapping arithmetic, as the generator's definition uses.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
  const std::int32_t sub =
      seed == std::numeric_limits<std::int32_t>::min() ? MBIG : (seed < 0 ? -seed : seed);
  std::int32_t mj = WrapSub(MSEED, sub);
  table_[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i = 1 to 54 fills each of the slots 1 to 54 once, in the order
    // 21, 42, 8 and so on.
    const int ii = (21 * i) % 55;
    table_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk = WrapAdd(mk, MBIG);
    mj = table_[ii];
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i < 56; ++i) {
      table_[i] = WrapSub(table_[i], table_[1 + (i + 30) % 55]);
      if (table_[i] < 0) table_[i] = WrapAdd(table_[i], MBIG);
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

std::int32_t SubtractiveRandom::InternalSample() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  std::int32_t r = WrapSub(table_[inext_], table_[inextp_]);
  // MBIG itself would scale to about 1 and could let Next return maxExclusive.
  if (r == MBIG) --r;
  if (r < 0) r = WrapAdd(r, MBIG);
  table_[inext_] = r;
  return r;
}

double SubtractiveRandom::Sample() {
  return InternalSample() * (1.0 / MBIG);
}

std::int32_t SubtractiveRandom::Next(std::int32_t maxExclusive) {
  // Returns before drawing, so the state does not advance.
  if (maxExclusive <= 0) return 0;
  return static_cast<std::int32_t>(Sample() * maxExclusive);
}

}  // namespace Vantorel::Helpers
