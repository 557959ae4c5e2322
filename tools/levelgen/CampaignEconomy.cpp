#include "tools/levelgen/CampaignEconomy.hpp"

namespace LevelGen {

namespace {

// One step of the Power price: the panel adds it on every press of Play and
// after every purchase (at the level then current).
std::int32_t PriceStep(const GameSettings& settings, std::int32_t level) {
  const float product = settings.PowerUpgradeCostByLevel * static_cast<float>(level);
  return settings.PowerUpgradeBaseCost + static_cast<std::int32_t>(product);
}

}  // namespace

std::vector<CampaignEconomy::Step> CampaignEconomy::Walk(
    const std::vector<const Content::LevelFile*>& playOrder, const GameSettings& settings) {
  std::vector<Step> steps;
  std::int32_t gold = StartingGold;
  std::int32_t powerLevel = 0;
  std::int32_t price = 0;
  for (const Content::LevelFile* level : playOrder) {
    Step step;
    step.name = level->name;
    step.facts = LevelFacts::Of(*level, settings);
    step.goldBefore = gold;
    // The first lesson's set-up resets the upgrades; pressing Play adds a
    // price step.
    if (level->templateName == "_Level 1") powerLevel = 0;
    step.powerLevelBefore = powerLevel;
    price += PriceStep(settings, powerLevel);
    // The lesson is won in the middle: its Power is paid for with what the
    // houses it breaks first sold for.
    std::int32_t earnedFirst = 0;
    if (level->IsTutorialLevel && gold < price) {
      const std::int32_t power = Game::Helpers::PowerAtLevel(settings, powerLevel);
      earnedFirst = GoldPerPiece * LevelFacts::BreakablePieces(*level, power);
      gold += earnedFirst;
    }
    while (powerLevel < step.facts.powerLevelToFinish && powerLevel < settings.PowerMaxLevel &&
           gold >= price) {
      gold -= price;
      step.goldSpent += price;
      ++powerLevel;
      ++step.powerLevelsBought;
      price += PriceStep(settings, powerLevel);
    }
    step.nextPowerPrice = price;
    step.affordable = powerLevel >= step.facts.powerLevelToFinish;
    const std::int32_t power = Game::Helpers::PowerAtLevel(settings, powerLevel);
    step.goldEarned = GoldPerPiece * LevelFacts::BreakablePieces(*level, power);
    gold += step.goldEarned - earnedFirst;
    steps.push_back(step);
  }
  return steps;
}

}  // namespace LevelGen
