#pragma once
// The shape of each building size class, in half metres: how wide and deep a
// building of the class may be, how high, and the usual edge of one piece.
// Every length the generator draws is a whole number of half metres, so
// every position and size is exact in a float and a seed writes the same
// bytes on every machine.
#include <array>

#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

inline constexpr int kHalvesPerMetre = 2;
// Free ground on each side of a building's lot (1 m): two buildings in
// neighbouring lots stand at least 2 m apart.
inline constexpr int kLotMargin = 2;

struct SizeClassShape {
  int footprintMin, footprintMax;  // width and depth
  int heightMin, heightMax;
  int pieceEdge;
  // The side of the smallest square lot a building of the class fits on.
  constexpr int LotSide() const { return footprintMax + 2 * kLotMargin; }
};

inline constexpr std::array<SizeClassShape, kSizeClassCount> kSizeClassShapes = {{
    {6, 8, 6, 10, 4},     // XSmall: 3-4 m wide, 3-5 m high, 2 m pieces
    {8, 11, 10, 16, 4},   // Small: 4-5.5 m, 5-8 m high
    {12, 16, 16, 24, 5},  // Medium: 6-8 m, 8-12 m high, 2.5 m pieces
    {16, 20, 24, 36, 5},  // Large: 8-10 m, 12-18 m high
    {24, 30, 36, 52, 6},  // XLarge: 12-15 m, 18-26 m high, 3 m pieces
    {32, 40, 52, 72, 7},  // XXLarge: 16-20 m, 26-36 m high, 3.5 m pieces
}};

// Blocks hold one pair of classes: houses (XSmall, Small), mid-rise
// (Medium, Large) or towers (XLarge, XXLarge). Class c is in kind c / 2.
inline constexpr int kBlockKinds = 3;

}  // namespace LevelGen
