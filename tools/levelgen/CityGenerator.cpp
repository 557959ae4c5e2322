/*
 * Turns a recipe into a finished level or into one sentence saying why it cannot. The recipe is
 * checked first without drawing any random numbers; then the blocks are drawn, measured against
 * the budgets and the ground, given cells on the street grid and converted from half metres to
 * metres. The checks share one convention: an empty string means passed, and the first non-empty
 * one ends the work and becomes the result's error. A single random generator, seeded from the
 * recipe, serves the drawing, the cell order and the parks in turn, so changing the order or
 * number of draws changes the cities that existing seeds give.
 */
#include "tools/levelgen/CityGenerator.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/levelgen/CityBlocks.hpp"
#include "tools/levelgen/CityRandom.hpp"
#include "tools/levelgen/SizeClasses.hpp"
#include "tools/levelgen/StreetGrid.hpp"

namespace LevelGen {

namespace {

// Uses %g so that messages carry no trailing zeros: 2000 prints as "2000" and 7.5 as "7.5". It
// keeps six significant digits, so the 32 characters are ample for any double.
std::string Show(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string ShowHalves(int halves) {
  return Show(static_cast<double>(halves) / kHalvesPerMetre);
}

// A length of the street grid: within its limits and a whole number of half
// metres (so every corner stays exact in a float).
std::string CheckLength(const char* what, float value, float lo, float hi) {
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // refused too. The second test accepts multiples of 0.5: 20.5 doubles to 41 and passes, while
  // 20.25 doubles to 40.5, whose floor is 40, and fails.
  if (!(value >= lo && value <= hi) || std::floor(value * 2) != value * 2) {
    return std::string(what) + " is " + Show(lo) + " to " + Show(hi) +
           " m in whole half metres, not " + Show(value);
  }
  return {};
}

// Each length is tested only while no earlier problem was found, so the caller gets the first one.
// The lengths come before the room for lots because LotsPerSide builds a StreetGrid from them.
std::string CheckGrid(const CityRecipe& recipe) {
  using G = CityGenerator;
  std::string problem =
      CheckLength("the block size", recipe.blockSize, G::MinBlockSize, G::MaxBlockSize);
  if (problem.empty()) {
    problem =
        CheckLength("the street width", recipe.streetWidth, G::MinStreetWidth, G::MaxStreetWidth);
  }
  if (problem.empty() && recipe.wallMargin) {
    problem = CheckLength("the street along the walls", *recipe.wallMargin, G::MinWallMargin,
                          G::MaxWallMargin);
  }
  // Unlike the lengths above, the wall height may be any fraction within its limits. The negation
  // again catches NaN.
  if (problem.empty() &&
      !(recipe.wallHeight >= G::MinWallHeight && recipe.wallHeight <= G::MaxWallHeight)) {
    problem = "the walls are " + Show(G::MinWallHeight) + " to " + Show(G::MaxWallHeight) +
              " m high, not " + Show(recipe.wallHeight);
  }
  if (!problem.empty()) return problem;
  // Every block kind the mix draws must have room for its largest class.
  for (int kind = 0; kind < kBlockKinds; ++kind) {
    // LotsPerSide is an integer division of the block side by the largest drawn lot side, so 0
    // means that not even one such lot fits.
    if (CityBlocks::KindWeight(recipe, kind) == 0 || CityBlocks::LotsPerSide(recipe, kind) > 0) {
      continue;
    }
    // A kind owns classes 2 * kind and 2 * kind + 1. The message names the larger one unless its
    // weight is 0; the smaller one then has a weight, because the kind's sum is not 0 and negative
    // weights were refused earlier.
    size_t largest = static_cast<size_t>(2 * kind + 1);
    if (recipe.mix[largest] == 0) --largest;
    const SizeClassShape& shape = kSizeClassShapes[largest];
    return std::string(kSizeClassNames[largest]) + " buildings (up to " +
           ShowHalves(shape.footprintMax) + " m wide, with 1 m free on each side) need blocks of " +
           ShowHalves(shape.LotSide()) + " m or more, not " + Show(recipe.blockSize) +
           " m: make the blocks larger or leave " + kSizeClassNames[largest] +
           " out of the building sizes";
  }
  return {};
}

// Holds every class to the limits, including those with weight 0 in the mix. Equal neighbours are
// allowed, so 10, 10, 10, 20, 30, 30 passes, while 10, 20, 15 fails at the third class.
std::string CheckPowers(const CityRecipe& recipe, const GameSettings& settings) {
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
  // The smallest class the mix draws stands in the starter block, or, when
  // a new tornado cannot break it, houses do.
  size_t smallest = 0;
  while (smallest + 1 < kSizeClassCount && recipe.mix[smallest] == 0) ++smallest;
  // This mirrors CityBlocks::StarterKind, which falls back to houses when the smallest drawn class
  // is too strong. With a PowerBase of 10, a mix of only Large buildings at power 20 is accepted
  // if XSmall needs 10, since the starter block then holds XSmall houses outside the mix.
  if (recipe.powers[smallest] > settings.PowerBase && recipe.powers[0] > settings.PowerBase) {
    const std::string which =
        smallest < 2 ? "houses" : std::string(kSizeClassNames[smallest]) + " buildings";
    return "the smallest " + which + " need power " + std::to_string(recipe.powers[smallest]) +
           ": the tornado starts with " + std::to_string(settings.PowerBase) +
           " and must break something before its first upgrade";
  }
  return {};
}

std::string CheckRecipe(const CityRecipe& recipe, const GameSettings& settings) {
  if (recipe.name.empty()) return "the level needs a name";
  // A buildings target replaces the pieces target, so recipe.pieces is not checked when one is
  // set.
  if (recipe.buildings) {
    if (*recipe.buildings < 1 || *recipe.buildings > CityGenerator::MaxBuildings) {
      return "a city has 1 to " + std::to_string(CityGenerator::MaxBuildings) + " buildings, not " +
             std::to_string(*recipe.buildings);
    }
  } else if (recipe.pieces < 1 || recipe.pieces > CityGenerator::MaxPieces) {
    return "a city has 1 to " + std::to_string(CityGenerator::MaxPieces) + " pieces, not " +
           std::to_string(recipe.pieces);
  }
  // Summed in 64 bits so that large weights cannot overflow before the limit is tested. The limit
  // also bounds the memory of the bags in CityBlocks, which hold one item per unit of reduced
  // weight.
  std::int64_t weight = 0;
  for (std::int32_t w : recipe.mix) {
    if (w < 0) return "the building mix has a negative weight";
    weight += w;
  }
  if (weight == 0 || weight > 1000000) return "the building mix needs weights from 1 to 1000000";
  // Must follow the mix check: the search for the smallest drawn class relies on at least one
  // weight being above 0.
  if (std::string problem = CheckPowers(recipe, settings); !problem.empty()) return problem;
  if (recipe.ground) {
    const Platform::Vector2 g = *recipe.ground;
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || g.x > CityGenerator::MaxGroundSide ||
        g.y > CityGenerator::MaxGroundSide || g.x <= 0 || g.y <= 0) {
      return "the ground's sides are above 0 and at most " + Show(CityGenerator::MaxGroundSide) +
             " m, not " + Show(g.x) + " x " + Show(g.y);
    }
  }
  return CheckGrid(recipe);
}

// What the city holds, for the messages: "2000 pieces" or "300 buildings".
std::string Asked(const CityRecipe& recipe) {
  return recipe.buildings ? std::to_string(*recipe.buildings) + " buildings"
                          : std::to_string(recipe.pieces) + " pieces";
}

// Serves two callers in Generate: one before any block is drawn, which passes 0 for needed, and
// one after. The first branch repeats the early caller's condition, so that 0 does not reach the
// second message. There the square takes one cell: a 5 x 4 grid has room for 19 blocks.
std::string TooSmallGround(const CityRecipe& recipe, int columns, int rows, size_t needed) {
  const StreetGrid grid(recipe);
  const std::string given = Show(recipe.ground->x) + " x " + Show(recipe.ground->y);
  if (columns < 1 || rows < 1 || columns * rows < 2) {
    return "a " + given + " m ground has no room for the square at the start and one block: " +
           "the smallest city is " + Show(grid.Side(1)) + " x " + Show(grid.Side(2)) + " m";
  }
  const auto [c, r] = StreetGrid::For(static_cast<int>(needed) + 1);
  return "cannot fit " + Asked(recipe) + " on a " + given +
         " m ground: with this building mix the city needs " + std::to_string(needed) +
         " blocks, the ground has room for " + std::to_string(columns * rows - 1) + " (" +
         std::to_string(columns) + " x " + std::to_string(rows) + " blocks of " +
         Show(recipe.blockSize) + " m with " + Show(recipe.streetWidth) +
         " m streets, one of them the square at the start); a ground of " + Show(grid.Side(c)) +
         " x " + Show(grid.Side(r)) + " m or fewer " + (recipe.buildings ? "buildings" : "pieces") +
         " would fit";
}

// The city's blocks must fit the budgets a level may have; the message says
// which way to go.
std::string OverBudget(const CityRecipe& recipe, const std::vector<Block>& blocks) {
  // Both totals are needed because CityBlocks::Draw steers by only one of them. A pieces target
  // can take too many small buildings, and a buildings target can stand too many pieces: a lot may
  // have up to 12 x 12 x 12 = 1728, so 12 buildings at that cap would already pass 20000.
  std::int64_t pieces = 0;
  size_t buildings = 0;
  for (const Block& block : blocks) {
    pieces += block.PieceCount();
    buildings += block.lots.size();
  }
  if (buildings > static_cast<size_t>(CityGenerator::MaxBuildings)) {
    return Asked(recipe) + " of these building sizes take " + std::to_string(buildings) +
           " buildings, more than the " + std::to_string(CityGenerator::MaxBuildings) +
           " a city may have: ask for fewer pieces or larger building sizes";
  }
  if (pieces > CityGenerator::MaxPieces) {
    return Asked(recipe) + " of these building sizes stand " + std::to_string(pieces) +
           " pieces, more than the " + std::to_string(CityGenerator::MaxPieces) +
           " a city may have: ask for fewer buildings or smaller building sizes";
  }
  return {};
}

// Adds the lot's offset to the block's corner to get the building's centre on the ground. Doubling
// minX before adding the width keeps the half of an odd width: minX 2 and width 9 give 13 / 4 =
// 3.25 m from the corner.
Content::CityLayout::Building MakeBuilding(const Lot& lot, float blockX, float blockZ,
                                           const CityRecipe& recipe) {
  constexpr int kHalves = kHalvesPerMetre;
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

// Needs level.city.groundSize to be set already, since linear fog takes its end from it.
void ApplyLook(const CityRecipe& recipe, Content::LevelFile& level) {
  const CityLook& look = recipe.look;
  level.changeSolidColor = true;
  level.cameraSolidColor = look.sky;
  level.useFog = look.fog;
  level.IsDarkLevel = look.dark;
  // Without fog the level keeps the default fogSettings.
  if (!look.fog) return;
  level.fogSettings.fogColor = look.fogColor;
  // A density selects exponential fog, and fogStart is then ignored. Otherwise the fog is linear
  // and ends one longer ground side past its start: a start of 20 on a 200 x 150 m ground ends at
  // 220.
  if (look.fogDensity) {
    level.fogSettings.fogMode = Platform::FogMode::Exponential;
    level.fogSettings.fogDensity = *look.fogDensity;
    return;
  }
  level.fogSettings.fogMode = Platform::FogMode::Linear;
  level.fogSettings.fogStartDistance = look.fogStart;
  level.fogSettings.fogEndDistance =
      look.fogStart + std::max(level.city.groundSize.x, level.city.groundSize.y);
}

// The starter block north of the square, then the others (houses near the
// square, towers further out); cells without a block are parks, spread
// evenly over the rest of the grid.
void PlaceBlocks(std::vector<Block> blocks, const std::vector<Cell>& cells, const StreetGrid& grid,
                 int columns, int rows, const CityRecipe& recipe, CityRandom& random,
                 Content::CityLayout& city) {
  auto place = [&](const Block& block, const Cell& cell) {
    const auto [x, z] = grid.Corner(cell, columns, rows);
    for (const Lot& lot : block.lots) city.buildings.push_back(MakeBuilding(lot, x, z, recipe));
  };
  // cells[0] belongs to the square, so the starter block gets cells[1], and the loop below begins
  // at cell 2.
  place(blocks[0], cells[1]);
  // The sort leaves out the starter block, which is already placed. Being stable, it keeps blocks
  // of the same kind in the order they were drawn.
  std::stable_sort(blocks.begin() + 1, blocks.end(),
                   [](const Block& a, const Block& b) { return a.kind < b.kind; });
  // Unsigned, so there must be at least one more cell than blocks; Generate checks this for a
  // given ground before calling. With 20 cells and 16 blocks, 3 parks remain.
  size_t parks = cells.size() - 1 - blocks.size();
  size_t next = 1;
  for (size_t i = 2; i < cells.size() && next < blocks.size(); ++i) {
    const size_t left = cells.size() - i;
    // Each cell becomes a park with chance parks / left, counting the cell itself among those
    // left: 3 in 18 at first in the example above. The cells left beyond the parks always equal
    // the blocks still to place, so no block is dropped however the draws fall.
    if (parks > 0 && random.Below(static_cast<std::uint32_t>(left)) < parks) {
      --parks;
      continue;
    }
    place(blocks[next++], cells[i]);
  }
}

// The square: the tornado starts on the street in front of it and drives
// north onto the sell area; the converter stands behind that, facing it;
// the upgrade area lies to the east (reaching into the street beside the
// square when the blocks are small).
void PlaceSquare(const StreetGrid& grid, const Cell& cell, int columns, int rows,
                 const CityRecipe& recipe, Content::CityLayout& city) {
  const auto [x, z] = grid.Corner(cell, columns, rows);
  const float middle = x + recipe.blockSize / 2.0f;
  // The ground is centred on the origin, so its south edge is at -groundSize.y / 2, and the start
  // is halfway between that edge and the block. With a 200 m deep ground and z at -93 this gives
  // -96.5, which is 3.5 m from the edge.
  city.tornadoStart = {middle, 0, (-city.groundSize.y / 2 + z) / 2};
  city.sellArea = {{middle, 0, z + 6}, {6, 6}};
  city.converterPosition = {middle, 0, z + 14};
  city.converterRotationY = 180;
  if (recipe.upgradeArea) {
    city.upgradeArea = Content::CityLayout::Area{{middle + 8, 0, z + 6}, {6, 6}};
  }
}

}  // namespace

// Does not check the recipe, so its street grid lengths should be within the limits before this is
// called.
float CityGenerator::GroundSide(const CityRecipe& recipe, int blocks) {
  return StreetGrid(recipe).Side(blocks);
}

// Returns either a level with an empty error or no level with a message.
CityGenerator::Result CityGenerator::Generate(const CityRecipe& recipe,
                                              const GameSettings& settings) {
  if (std::string problem = CheckRecipe(recipe, settings); !problem.empty()) {
    return {std::nullopt, problem};
  }
  CityRandom random(recipe.seed);
  const StreetGrid grid(recipe);

  int columns = 0, rows = 0;
  if (recipe.ground) {
    columns = grid.BlocksAlong(recipe.ground->x);
    rows = grid.BlocksAlong(recipe.ground->y);
    // The square and the starter block need a cell each, so a grid of fewer than two is refused
    // before anything is drawn.
    if (columns < 1 || rows < 1 || columns * rows < 2) {
      return {std::nullopt, TooSmallGround(recipe, columns, rows, 0)};
    }
  }
  std::vector<Block> blocks = CityBlocks::Draw(recipe, settings, random);
  if (std::string problem = OverBudget(recipe, blocks); !problem.empty()) {
    return {std::nullopt, problem};
  }
  // The extra one is the square's cell, which is not among the drawn blocks.
  if (recipe.ground && blocks.size() + 1 > static_cast<size_t>(columns) * rows) {
    return {std::nullopt, TooSmallGround(recipe, columns, rows, blocks.size())};
  }
  if (!recipe.ground)
    std::tie(columns, rows) = StreetGrid::For(static_cast<int>(blocks.size()) + 1);

  Content::LevelFile level;
  level.name = recipe.name;
  level.templateName = recipe.templateName.empty() ? "_" + recipe.name : recipe.templateName;
  level.IsTutorialLevel = recipe.tutorial;
  Content::CityLayout& city = level.city;
  // A given ground is kept at its exact size even when the grid does not fill it. The size is set
  // here because the square, the fog and the checks below read it.
  city.groundSize =
      recipe.ground ? *recipe.ground : Platform::Vector2(grid.Side(columns), grid.Side(rows));
  // Only a computed ground can fail here, as CheckRecipe has already held a given one to the same
  // limit.
  if (city.groundSize.x > MaxGroundSide || city.groundSize.y > MaxGroundSide) {
    return {std::nullopt, Asked(recipe) + " on this street grid need a ground of " +
                              Show(city.groundSize.x) + " x " + Show(city.groundSize.y) +
                              " m, more than the " + Show(MaxGroundSide) +
                              " m a side may have: make the blocks or streets smaller"};
  }
  city.wallHeight = recipe.wallHeight;
  city.wallThickness = 1;
  const std::vector<Cell> cells = StreetGrid::Order(columns, rows, random);
  // The blocks are moved away here, so their count must not be read afterwards; BuildingCount is
  // taken from the placed buildings instead.
  PlaceBlocks(std::move(blocks), cells, grid, columns, rows, recipe, random, city);
  PlaceSquare(grid, cells[0], columns, rows, recipe, city);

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
