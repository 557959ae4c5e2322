#include "tools/levelgen/CityBlocks.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/SizeClasses.hpp"
#include "tools/levelgen/StreetGrid.hpp"

namespace LevelGen {

namespace {

constexpr int kMaxPiecesPerAxis = 12;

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

std::int32_t PiecesAlong(int length, int edge) {
  return std::clamp((2 * length + edge) / (2 * edge), 1, kMaxPiecesPerAxis);
}

Lot DrawLot(size_t sizeClass, int lotX, int lotZ, int lotSize, CityRandom& random) {
  const SizeClassShape& shape = kSizeClassShapes[sizeClass];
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

// One block of the given kind, cut into lots x lots lots; `classes` chooses
// between the kind's two classes lot by lot. Some lots of blocks of several
// lots stay empty (yards), except in the first block.
Block DrawBlock(int kind, int lots, int blockHalves, Bag& classes, bool yards, CityRandom& random) {
  Block block;
  block.kind = kind;
  const int lotSize = blockHalves / lots;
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

// The first block, next to the square: buildings the tornado can break
// before any upgrade.
Block StarterBlock(const CityRecipe& recipe, const GameSettings& settings, CityRandom& random) {
  const int kind = CityBlocks::StarterKind(recipe, settings);
  const size_t first = static_cast<size_t>(2 * kind);
  std::vector<std::int32_t> w = PairWeights(recipe, kind);
  for (size_t c = 0; c < 2; ++c) {
    if (recipe.powers[first + c] > settings.PowerBase) w[c] = 0;
  }
  if (w[0] + w[1] == 0) w[recipe.powers[first] <= settings.PowerBase ? 0 : 1] = 1;
  Bag classes(w);
  return DrawBlock(kind, CityBlocks::LotsPerSide(recipe, kind), StreetGrid(recipe).BlockHalves(),
                   classes, false, random);
}

}  // namespace

std::int32_t CityBlocks::KindWeight(const CityRecipe& recipe, int kind) {
  return recipe.mix[static_cast<size_t>(2 * kind)] + recipe.mix[static_cast<size_t>(2 * kind + 1)];
}

int CityBlocks::StarterKind(const CityRecipe& recipe, const GameSettings& settings) {
  for (size_t c = 0; c < kSizeClassCount; ++c) {
    if (recipe.mix[c] == 0) continue;
    return recipe.powers[c] <= settings.PowerBase ? static_cast<int>(c / 2) : 0;
  }
  return 0;
}

int CityBlocks::LotsPerSide(const CityRecipe& recipe, int kind) {
  // The classes of the kind the mix draws; both when it draws neither (the
  // kind is then never drawn, but its bag still needs a lot size).
  int lotSide = 0;
  const bool none = KindWeight(recipe, kind) == 0;
  for (size_t c = static_cast<size_t>(2 * kind); c < static_cast<size_t>(2 * kind + 2); ++c) {
    if (none || recipe.mix[c] > 0) lotSide = std::max(lotSide, kSizeClassShapes[c].LotSide());
  }
  return StreetGrid(recipe).BlockHalves() / lotSide;
}

std::vector<Block> CityBlocks::Draw(const CityRecipe& recipe, const GameSettings& settings,
                                    CityRandom& random) {
  std::vector<Block> blocks{StarterBlock(recipe, settings, random)};
  std::int32_t total = blocks[0].PieceCount();
  size_t buildings = blocks[0].lots.size();
  auto enough = [&] {
    return recipe.buildings ? buildings >= static_cast<size_t>(*recipe.buildings)
                            : total >= recipe.pieces;
  };
  std::vector<std::int32_t> kindWeights;
  for (int k = 0; k < kBlockKinds; ++k) kindWeights.push_back(KindWeight(recipe, k));
  Bag kinds(kindWeights);
  std::vector<Bag> classes;
  for (int k = 0; k < kBlockKinds; ++k) classes.emplace_back(PairWeights(recipe, k));
  const int blockHalves = StreetGrid(recipe).BlockHalves();
  while (!enough()) {
    const int kind = static_cast<int>(kinds.Draw(random));
    blocks.push_back(DrawBlock(kind, LotsPerSide(recipe, kind), blockHalves,
                               classes[static_cast<size_t>(kind)], true, random));
    total += blocks.back().PieceCount();
    buildings += blocks.back().lots.size();
  }
  // Buildings come off the last block while the city keeps what was asked
  // for (and, by pieces, while it has more than the most a city may have).
  while (true) {
    Block& last = blocks.back();
    if (last.lots.empty()) {  // a block that drew only yards
      blocks.pop_back();
      continue;
    }
    const std::int32_t without = total - last.lots.back().PieceCount();
    if (recipe.buildings) {
      if (buildings <= static_cast<size_t>(*recipe.buildings)) break;
    } else if (without < recipe.pieces && total <= CityGenerator::MaxPieces) {
      break;
    }
    if (blocks.size() == 1 && last.lots.size() == 1) break;
    total = without;
    --buildings;
    last.lots.pop_back();
    if (last.lots.empty()) blocks.pop_back();
  }
  return blocks;
}

}  // namespace LevelGen
