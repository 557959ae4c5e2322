#pragma once
// The buildings of a generated city, block by block, before they are placed
// on the street grid: the starter block (houses the new tornado can break),
// then blocks of the kinds the mix asks for until the city has the pieces
// (or the buildings) asked for.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/CityRandom.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

// A building inside its block, in half metres from the block's south-west
// corner.
struct Lot {
  size_t sizeClass;
  int minX, minZ;
  int width, depth, height;
  std::array<std::int32_t, 3> pieces;
  std::int32_t PieceCount() const { return pieces[0] * pieces[1] * pieces[2]; }
};

struct Block {
  int kind = 0;
  std::vector<Lot> lots;
  std::int32_t PieceCount() const {
    std::int32_t n = 0;
    for (const Lot& lot : lots) n += lot.PieceCount();
    return n;
  }
};

class CityBlocks {
 public:
  // The blocks of the city, the starter block first. With a pieces target
  // the city has at least the pieces asked for and less than one building
  // more (or, close to CityGenerator::MaxPieces, a few short of it); with a
  // buildings target exactly that many buildings.
  static std::vector<Block> Draw(const CityRecipe& recipe, const GameSettings& settings,
                                 CityRandom& random);

  // Lots along each side of a block of `kind` (0 houses, 1 mid-rise, 2
  // towers): as many as the largest class of the kind the mix draws fits
  // in; 0 when it does not fit the block at all.
  static int LotsPerSide(const CityRecipe& recipe, int kind);
  // The kind of the starter block: that of the smallest class in the mix
  // when a new tornado can break it, else houses (whatever the mix says: a
  // city needs something to break before the first upgrade).
  static int StarterKind(const CityRecipe& recipe, const GameSettings& settings);
  // The mix's weight of a block kind (the sum of its two classes).
  static std::int32_t KindWeight(const CityRecipe& recipe, int kind);
};

}  // namespace LevelGen
