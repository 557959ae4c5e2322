#pragma once
// The street grid of a generated city: square blocks in columns (west to
// east) and rows (south to north), streets between them and a street along
// the walls, centred on the origin. Lengths are kept in half metres, so
// every corner is exact in a float.
#include <utility>
#include <vector>

#include "tools/levelgen/CityRandom.hpp"
#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

struct Cell {
  int column, row;
};

class StreetGrid {
 public:
  // The recipe's lengths must be whole half metres (CityGenerator checks).
  explicit StreetGrid(const CityRecipe& recipe);

  // The grid's lengths, in half metres.
  int BlockHalves() const { return block_; }
  int StreetHalves() const { return street_; }
  int MarginHalves() const { return margin_; }

  // The ground side (metres) that holds `blocks` blocks in a row.
  float Side(int blocks) const { return static_cast<float>(SideHalves(blocks)) / 2; }
  // Blocks in a row that fit a ground side (metres); 0 when none does.
  int BlocksAlong(float side) const;
  // A grid of about `cells` cells, a little longer (north-south) than wide:
  // the player looks up the city from the square at its south edge.
  static std::pair<int, int> For(int cells);

  // South-west corner (metres) of a cell's block in a grid of `columns` x
  // `rows` centred on the origin; a ground larger than the grid widens the
  // streets along the walls.
  std::pair<float, float> Corner(const Cell& cell, int columns, int rows) const;

  // The cells in the order blocks are handed out: the square at the middle
  // of the south edge, the starter block north of it, then the others by
  // distance from the square (a little shuffled by the seed).
  static std::vector<Cell> Order(int columns, int rows, CityRandom& random);

 private:
  int SideHalves(int blocks) const { return blocks * (block_ + street_) - street_ + 2 * margin_; }

  int block_, street_, margin_;
};

}  // namespace LevelGen
