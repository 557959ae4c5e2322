#include "tools/levelgen/CityGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "content/levels/CityCheck.hpp"
#include "tools/levelgen/CityRandom.hpp"

namespace LevelGen {

namespace {

// Lengths inside a block are whole half metres, so every position and size
// is exact in a float and the written file is the same on every machine.
constexpr int kHalves = 2;
constexpr int kBlockHalves = CityGenerator::BlockSize * kHalves;
// Free ground on each side of a lot (1 m): two buildings in neighbouring
// lots stand at least 2 m apart.
constexpr int kLotMargin = 2;
constexpr int kMaxPiecesPerAxis = 12;

// The shape of one size class, in half metres.
struct Shape {
  int lotsPerSide;  // the block is cut into lotsPerSide x lotsPerSide lots
  int footprintMin, footprintMax;
  int heightMin, heightMax;
  int pieceEdge;  // the usual edge of one piece
};

constexpr std::array<Shape, kSizeClassCount> kShapes = {{
    {3, 6, 8, 6, 10, 4},     // XSmall: 3-4 m wide, 3-5 m high, 2 m pieces
    {3, 8, 11, 10, 16, 4},   // Small: 4-5.5 m, 5-8 m high
    {2, 12, 16, 16, 24, 5},  // Medium: 6-8 m, 8-12 m high, 2.5 m pieces
    {2, 16, 20, 24, 36, 5},  // Large: 8-10 m, 12-18 m high
    {1, 24, 30, 36, 52, 6},  // XLarge: 12-15 m, 18-26 m high, 3 m pieces
    {1, 32, 40, 52, 72, 7},  // XXLarge: 16-20 m, 26-36 m high, 3.5 m pieces
}};

// Blocks hold one pair of classes: houses, mid-rise or towers.
constexpr int kBlockKinds = 3;

// Draws in the proportions of the weights, shuffled: a bag holding each
// choice as often as its weight (reduced by their common divisor), refilled
// when empty. A city of a few blocks then still has the mix it was asked
// for, in an order the seed decides.
class Bag {
 public:
  explicit Bag(std::vector<std::int32_t> weights) : weights_(std::move(weights)) {
    std::int32_t divisor = 0;
    for (std::int32_t w : weights_) divisor = std::gcd(divisor, w);
    for (std::int32_t& w : weights_) w /= std::max(divisor, 1);
  }
  size_t Draw(CityRandom& random) {
    if (items_.empty()) Refill(random);
    const size_t item = items_.back();
    items_.pop_back();
    return item;
  }

 private:
  void Refill(CityRandom& random) {
    for (size_t i = 0; i < weights_.size(); ++i) items_.insert(items_.end(), weights_[i], i);
    for (size_t i = items_.size(); i > 1; --i) {
      std::swap(items_[i - 1], items_[random.Below(static_cast<std::uint32_t>(i))]);
    }
  }

  std::vector<std::int32_t> weights_;
  std::vector<size_t> items_;
};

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

std::int32_t PiecesAlong(int length, int edge) {
  return std::clamp((2 * length + edge) / (2 * edge), 1, kMaxPiecesPerAxis);
}

Lot DrawLot(size_t sizeClass, int lotX, int lotZ, int lotSize, CityRandom& random) {
  const Shape& shape = kShapes[sizeClass];
  Lot lot;
  lot.sizeClass = sizeClass;
  lot.width = random.Between(shape.footprintMin, shape.footprintMax);
  lot.depth = random.Between(shape.footprintMin, shape.footprintMax);
  lot.height = random.Between(shape.heightMin, shape.heightMax);
  lot.minX = lotX + kLotMargin + random.Between(0, lotSize - 2 * kLotMargin - lot.width);
  lot.minZ = lotZ + kLotMargin + random.Between(0, lotSize - 2 * kLotMargin - lot.depth);
  lot.pieces = {PiecesAlong(lot.width, shape.pieceEdge), PiecesAlong(lot.height, shape.pieceEdge),
                PiecesAlong(lot.depth, shape.pieceEdge)};
  return lot;
}

// One block of the given kind; `classes` chooses between the kind's two
// classes lot by lot. Some lots of house and mid-rise blocks stay empty
// (yards), except in the first block.
Block DrawBlock(int kind, Bag& classes, bool yards, CityRandom& random) {
  Block block;
  block.kind = kind;
  const int lots = kShapes[static_cast<size_t>(2 * kind)].lotsPerSide;
  const int lotSize = kBlockHalves / lots;
  for (int lz = 0; lz < lots; ++lz) {
    for (int lx = 0; lx < lots; ++lx) {
      if (yards && lots > 1 && random.Below(10) == 0) continue;
      const size_t sizeClass = static_cast<size_t>(2 * kind) + classes.Draw(random);
      block.lots.push_back(DrawLot(sizeClass, lx * lotSize, lz * lotSize, lotSize, random));
    }
  }
  return block;
}

std::vector<std::int32_t> PairWeights(const CityRecipe& recipe, int kind) {
  std::vector<std::int32_t> w{recipe.mix[static_cast<size_t>(2 * kind)],
                              recipe.mix[static_cast<size_t>(2 * kind + 1)]};
  if (w[0] + w[1] == 0) w = {1, 1};
  return w;
}

// The first block, next to the square: houses the tornado can break before
// any upgrade.
Block StarterBlock(const CityRecipe& recipe, const GameSettings& settings, CityRandom& random) {
  std::vector<std::int32_t> w = PairWeights(recipe, 0);
  for (size_t c = 0; c < 2; ++c) {
    if (recipe.powers[c] > settings.PowerBase) w[c] = 0;
  }
  if (w[0] + w[1] == 0) w[recipe.powers[0] <= settings.PowerBase ? 0 : 1] = 1;
  Bag classes(w);
  return DrawBlock(0, classes, false, random);
}

std::string Show(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

std::string CheckRecipe(const CityRecipe& recipe, const GameSettings& settings) {
  if (recipe.name.empty()) return "the level needs a name";
  if (recipe.pieces < 1 || recipe.pieces > CityGenerator::MaxPieces) {
    return "a city has 1 to " + std::to_string(CityGenerator::MaxPieces) + " pieces, not " +
           std::to_string(recipe.pieces);
  }
  std::int64_t weight = 0;
  for (std::int32_t w : recipe.mix) {
    if (w < 0) return "the building mix has a negative weight";
    weight += w;
  }
  if (weight == 0 || weight > 1000000) return "the building mix needs weights from 1 to 1000000";
  const std::int32_t highest = Game::Helpers::PowerAtLevel(settings, settings.PowerMaxLevel);
  for (size_t c = 0; c < kSizeClassCount; ++c) {
    const std::int32_t p = recipe.powers[c];
    if (p < 0 || p > highest) {
      return std::string(kSizeClassNames[c]) + " buildings need power " + std::to_string(p) +
             ", but the tornado's power runs from 0 to " + std::to_string(highest);
    }
    if (c > 0 && p < recipe.powers[c - 1]) {
      return std::string(kSizeClassNames[c]) + " buildings need power " + std::to_string(p) +
             ", less than the smaller " + kSizeClassNames[c - 1] + " ones (" +
             std::to_string(recipe.powers[c - 1]) + "): power must rise with size";
    }
  }
  if (recipe.powers[0] > settings.PowerBase) {
    return "the smallest houses need power " + std::to_string(recipe.powers[0]) +
           ": the tornado starts with " + std::to_string(settings.PowerBase) +
           " and must break something before its first upgrade";
  }
  if (recipe.ground) {
    const Platform::Vector2 g = *recipe.ground;
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || g.x > CityGenerator::MaxGroundSide ||
        g.y > CityGenerator::MaxGroundSide || g.x <= 0 || g.y <= 0) {
      return "the ground's sides are above 0 and at most " + Show(CityGenerator::MaxGroundSide) +
             " m, not " + Show(g.x) + " x " + Show(g.y);
    }
  }
  return {};
}

// Blocks along x and z that fit a ground side.
int BlocksAlong(float side) {
  return static_cast<int>(std::floor((side - CityGenerator::StreetWidth) /
                                     (CityGenerator::BlockSize + CityGenerator::StreetWidth)));
}

// A grid for `cells` cells, a little longer (north-south) than wide: the
// player looks up the city from the square at its south edge.
std::pair<int, int> GridFor(int cells) {
  const int columns = std::max(1, static_cast<int>(std::lround(std::sqrt(cells * 0.75))));
  return {columns, (cells + columns - 1) / columns};
}

struct Cell {
  int column, row;
};

// The cells of the grid in the order blocks are handed out: the square, the
// starter block north of it, then the others by distance from the square.
std::vector<Cell> CellOrder(int columns, int rows, CityRandom& random) {
  const Cell square{(columns - 1) / 2, 0};
  Cell starter{square.column, 1};
  if (rows < 2) starter = {square.column + 1 < columns ? square.column + 1 : square.column - 1, 0};
  std::vector<std::pair<int, Cell>> rest;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if ((c == square.column && r == square.row) || (c == starter.column && r == starter.row)) {
        continue;
      }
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

// Draws blocks until the pieces are reached, then takes buildings off the
// last block while the city still has enough (or has more than the most).
std::vector<Block> DrawBlocks(const CityRecipe& recipe, const GameSettings& settings,
                              CityRandom& random) {
  std::vector<Block> blocks{StarterBlock(recipe, settings, random)};
  std::int32_t total = blocks[0].PieceCount();
  std::vector<std::int32_t> kindWeights;
  for (int k = 0; k < kBlockKinds; ++k) {
    kindWeights.push_back(recipe.mix[static_cast<size_t>(2 * k)] +
                          recipe.mix[static_cast<size_t>(2 * k + 1)]);
  }
  Bag kinds(kindWeights);
  std::vector<Bag> classes;
  for (int k = 0; k < kBlockKinds; ++k) classes.emplace_back(PairWeights(recipe, k));
  while (total < recipe.pieces) {
    const int kind = static_cast<int>(kinds.Draw(random));
    blocks.push_back(DrawBlock(kind, classes[static_cast<size_t>(kind)], true, random));
    total += blocks.back().PieceCount();
  }
  while (true) {
    Block& last = blocks.back();
    const std::int32_t without = total - last.lots.back().PieceCount();
    if (without < recipe.pieces && total <= CityGenerator::MaxPieces) break;
    if (blocks.size() == 1 && last.lots.size() == 1) break;
    total = without;
    last.lots.pop_back();
    if (last.lots.empty()) blocks.pop_back();
  }
  return blocks;
}

Content::CityLayout::Building MakeBuilding(const Lot& lot, float blockX, float blockZ,
                                           const CityRecipe& recipe) {
  Content::CityLayout::Building b;
  // Centres are in quarter metres when a side is an odd number of halves.
  b.position = {blockX + static_cast<float>(2 * lot.minX + lot.width) / (2 * kHalves), 0,
                blockZ + static_cast<float>(2 * lot.minZ + lot.depth) / (2 * kHalves)};
  b.size = {static_cast<float>(lot.width) / kHalves, static_cast<float>(lot.height) / kHalves,
            static_cast<float>(lot.depth) / kHalves};
  b.power = recipe.powers[lot.sizeClass];
  b.pieces = lot.pieces;
  b.type = kSizeClassNames[lot.sizeClass];
  return b;
}

void ApplyLook(const CityRecipe& recipe, Content::LevelFile& level) {
  const CityLook& look = recipe.look;
  level.changeSolidColor = true;
  level.cameraSolidColor = look.sky;
  level.useFog = look.fog;
  level.IsDarkLevel = look.dark;
  if (look.fog) {
    level.fogSettings.fogMode = Platform::FogMode::Linear;
    level.fogSettings.fogColor = look.fogColor;
    level.fogSettings.fogStartDistance = look.fogStart;
    level.fogSettings.fogEndDistance =
        look.fogStart + std::max(level.city.groundSize.x, level.city.groundSize.y);
  }
}

std::string TooSmallGround(const CityRecipe& recipe, int columns, int rows, size_t needed) {
  const std::string given = Show(recipe.ground->x) + " x " + Show(recipe.ground->y);
  if (columns < 1 || rows < 1 || columns * rows < 2) {
    return "a " + given + " m ground has no room for the square at the start and one block: " +
           "the smallest city is " + std::to_string(CityGenerator::GroundSide(1)) + " x " +
           std::to_string(CityGenerator::GroundSide(2)) + " m";
  }
  const auto [c, r] = GridFor(static_cast<int>(needed) + 1);
  return "cannot fit " + std::to_string(recipe.pieces) + " pieces on a " + given +
         " m ground: with this building mix the city needs " + std::to_string(needed) +
         " blocks, the ground has room for " + std::to_string(columns * rows - 1) + " (" +
         std::to_string(columns) + " x " + std::to_string(rows) +
         " blocks of 24 m with 8 m streets, one of them the square at the start); a ground of " +
         std::to_string(CityGenerator::GroundSide(c)) + " x " +
         std::to_string(CityGenerator::GroundSide(r)) + " m or fewer pieces would fit";
}

// The street grid of a city, centred on the origin; a ground larger than
// the grid widens the streets along the walls.
struct Grid {
  int columns, rows;
  // South-west corner of a cell's block, in metres.
  std::pair<float, float> Corner(const Cell& cell) const {
    const float west = -static_cast<float>(CityGenerator::GroundSide(columns)) / 2;
    const float south = -static_cast<float>(CityGenerator::GroundSide(rows)) / 2;
    const int pitch = CityGenerator::BlockSize + CityGenerator::StreetWidth;
    return {west + static_cast<float>(CityGenerator::StreetWidth + cell.column * pitch),
            south + static_cast<float>(CityGenerator::StreetWidth + cell.row * pitch)};
  }
};

// The starter block north of the square, then the others (houses near the
// square, towers further out); cells without a block are parks, spread
// evenly over the rest of the grid.
void PlaceBlocks(std::vector<Block> blocks, const std::vector<Cell>& cells, const Grid& grid,
                 const CityRecipe& recipe, CityRandom& random, Content::CityLayout& city) {
  auto place = [&](const Block& block, const Cell& cell) {
    const auto [x, z] = grid.Corner(cell);
    for (const Lot& lot : block.lots) city.buildings.push_back(MakeBuilding(lot, x, z, recipe));
  };
  place(blocks[0], cells[1]);
  std::stable_sort(blocks.begin() + 1, blocks.end(),
                   [](const Block& a, const Block& b) { return a.kind < b.kind; });
  size_t parks = cells.size() - 1 - blocks.size();
  size_t next = 1;
  for (size_t i = 2; i < cells.size() && next < blocks.size(); ++i) {
    const size_t left = cells.size() - i;
    if (parks > 0 && random.Below(static_cast<std::uint32_t>(left)) < parks) {
      --parks;
      continue;
    }
    place(blocks[next++], cells[i]);
  }
}

// The square: the tornado starts on the street in front of it and drives
// north onto the sell area; the converter stands behind that, facing it;
// the upgrade area lies to the east.
void PlaceSquare(const Grid& grid, const Cell& cell, bool upgradeArea, Content::CityLayout& city) {
  const auto [x, z] = grid.Corner(cell);
  const float middle = x + CityGenerator::BlockSize / 2.0f;
  city.tornadoStart = {middle, 0, (-city.groundSize.y / 2 + z) / 2};
  city.sellArea = {{middle, 0, z + 6}, {6, 6}};
  city.converterPosition = {middle, 0, z + 14};
  city.converterRotationY = 180;
  if (upgradeArea) city.upgradeArea = Content::CityLayout::Area{{middle + 8, 0, z + 6}, {6, 6}};
}

}  // namespace

CityGenerator::Result CityGenerator::Generate(const CityRecipe& recipe,
                                              const GameSettings& settings) {
  if (std::string problem = CheckRecipe(recipe, settings); !problem.empty()) {
    return {std::nullopt, problem};
  }
  CityRandom random(recipe.seed);

  int columns = 0, rows = 0;
  if (recipe.ground) {
    columns = BlocksAlong(recipe.ground->x);
    rows = BlocksAlong(recipe.ground->y);
    if (columns < 1 || rows < 1 || columns * rows < 2) {
      return {std::nullopt, TooSmallGround(recipe, columns, rows, 0)};
    }
  }
  std::vector<Block> blocks = DrawBlocks(recipe, settings, random);
  if (recipe.ground && blocks.size() + 1 > static_cast<size_t>(columns) * rows) {
    return {std::nullopt, TooSmallGround(recipe, columns, rows, blocks.size())};
  }
  if (!recipe.ground) std::tie(columns, rows) = GridFor(static_cast<int>(blocks.size()) + 1);

  Content::LevelFile level;
  level.name = recipe.name;
  level.templateName = recipe.templateName.empty() ? "_" + recipe.name : recipe.templateName;
  level.IsTutorialLevel = recipe.tutorial;
  Content::CityLayout& city = level.city;
  city.groundSize = recipe.ground ? *recipe.ground
                                  : Platform::Vector2(static_cast<float>(GroundSide(columns)),
                                                      static_cast<float>(GroundSide(rows)));
  city.wallHeight = 3;
  city.wallThickness = 1;
  const Grid grid{columns, rows};
  const std::vector<Cell> cells = CellOrder(columns, rows, random);
  PlaceBlocks(std::move(blocks), cells, grid, recipe, random, city);
  PlaceSquare(grid, cells[0], recipe.upgradeArea, city);

  level.BuildingCount = static_cast<std::int32_t>(city.buildings.size());
  ApplyLook(recipe, level);

  const auto problems = Content::CityCheck::Problems(city, settings);
  if (!problems.empty()) {
    return {std::nullopt,
            "the city fails its checks (a fault of the generator): " + problems[0].Text()};
  }
  return {std::move(level), {}};
}

}  // namespace LevelGen
