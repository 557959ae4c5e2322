#pragma once
// A careful player's gold and Power through the campaign, level by level in
// the order the player meets them, under the shipped prices: before each
// level the player buys the Power levels it needs with the gold of the
// levels before it, then clears every building the tornado can break. The
// tutorial is the exception: the player sells the houses it breaks first
// and buys its Power in the middle of it.
//
// The designer's check that the campaign grows as meant: every level is
// reachable with earlier gold, and the later levels cannot be finished
// without the upgrades.
#include <cstdint>
#include <string>
#include <vector>

#include "content/levels/LevelFile.hpp"
#include "game/economy/GameSettings.hpp"
#include "tools/levelgen/LevelFacts.hpp"

namespace LevelGen {

class CampaignEconomy {
 public:
  // Gold counted per broken piece. A sold brick of 5 pieces pays 50 gold,
  // but every 31st piece on hand pays a small income instead and takes 30
  // off the load, and players spend on Width and Income as well: half of
  // the brick value is what the estimate counts.
  static constexpr std::int32_t GoldPerPiece = 5;
  // A new player's gold.
  static constexpr std::int32_t StartingGold = 100;

  struct Step {
    std::string name;
    LevelFacts facts;
    std::int32_t goldBefore = 0;        // when the level is built
    std::int32_t powerLevelBefore = 0;  // after the first lesson's reset
    std::int32_t powerLevelsBought = 0;
    std::int32_t goldSpent = 0;
    std::int32_t goldEarned = 0;
    // The price of the next Power level when the player stopped buying.
    std::int32_t nextPowerPrice = 0;
    // The player could buy the Power level the level needs.
    bool affordable = false;
  };

  static std::vector<Step> Walk(const std::vector<const Content::LevelFile*>& playOrder,
                                const GameSettings& settings);
};

}  // namespace LevelGen
