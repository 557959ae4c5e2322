#pragma once
// A number for a cell of a grid (i, j, k), the same in every run and on every
// machine: the look of rubble and of the outskirts varies from cell to cell
// without drawing from the game's random numbers, which the rules own.
#include <cstdint>

namespace Content {

// A well-mixed 32-bit hash of the cell and a draw number. Unsigned all the
// way, so the products wrap as a hash wants them to.
inline std::uint32_t CellHash(int i, int j, int k, std::uint32_t draw = 0) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 73856093u ^
                    static_cast<std::uint32_t>(j) * 19349663u ^
                    static_cast<std::uint32_t>(k) * 83492791u;
  h += draw;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

}  // namespace Content
