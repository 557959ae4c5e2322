/*
 * Lays out square blocks and streets in whole half metres. The constructor rounds the recipe's
 * lengths once, and BlocksAlong and Corner both work from them, so the blocks counted are the
 * blocks that fit. For and Order are static and need only counts, not lengths.
 */
#include "tools/levelgen/StreetGrid.hpp"

#include <algorithm>
#include <cmath>

#include "tools/levelgen/CityGenerator.hpp"

namespace LevelGen {

namespace {

int Halves(float metres) {
  return static_cast<int>(std::lround(metres * 2));
}

}  // namespace

StreetGrid::StreetGrid(const CityRecipe& recipe)
    : block_(Halves(recipe.blockSize)),
      street_(Halves(recipe.streetWidth)),
      margin_(Halves(
          recipe.wallMargin.value_or(std::max(recipe.streetWidth, CityGenerator::MinWallMargin)))) {
}

int StreetGrid::BlocksAlong(float side) const {
  // Solves SideHalves for the block count. Clamping before the cast turns a negative result into 0
  // and keeps a huge one within int.
  const double blocks =
      std::floor((2.0 * side - 2 * margin_ + street_) / static_cast<double>(block_ + street_));
  return static_cast<int>(std::clamp(blocks, 0.0, 100000.0));
}

std::pair<int, int> StreetGrid::For(int cells) {
  // For 12 cells, sqrt(9) gives 3 columns and 4 rows; rows round up so every cell has a place.
  const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(cells * 0.75))));
  return {columns, (cells + columns - 1) / columns};
}

std::pair<float, float> StreetGrid::Corner(const Cell& cell, int columns, int rows) const {
  // In quarter metres: the grid's centre may fall on a half metre.
  const int pitch = block_ + street_;
  // The whole side in half metres equals half the side in quarter metres, hence the undoubled
  // SideHalves.
  const int west = -SideHalves(columns) + 2 * (margin_ + cell.column * pitch);
  const int south = -SideHalves(rows) + 2 * (margin_ + cell.row * pitch);
  return {static_cast<float>(west) / 4, static_cast<float>(south) / 4};
}

std::vector<Cell> StreetGrid::Order(int columns, int rows, CityRandom& random) {
  const Cell square{(columns - 1) / 2, 0};
  Cell starter{square.column, 1};
  if (rows < 2) starter = {square.column + 1 < columns ? square.column + 1 : square.column - 1, 0};
  std::vector<std::pair<int, Cell>> rest;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if ((c == square.column && r == square.row) || (c == starter.column && r == starter.row)) {
        continue;
      }
      // Draws of 0 to 11 overlap neighbouring distances only: distance 2 spans 16 to 27, distance
      // 4 starts at 32.
      const int distance = std::abs(c - square.column) + r;
      rest.push_back({distance * 8 + static_cast<int>(random.Below(12)), {c, r}});
    }
  }
  std::stable_sort(rest.begin(), rest.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Cell> order{square, starter};
  for (const auto& [key, cell] : rest) order.push_back(cell);
  return order;
}

}  // namespace LevelGen
