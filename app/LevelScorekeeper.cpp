#include "app/LevelScorekeeper.hpp"

#include <cstdio>

#include "app/ConsoleStamp.hpp"
#include "game/city/Building.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/Money.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace App {

using Game::Actors::Building;

void LevelScorekeeper::NewLevel(const std::string& name) {
  current_ = LevelScore{};
  current_.name = name;
  billsSeen_.clear();
  buildings_.clear();
  scoring_ = false;
}

void LevelScorekeeper::Start(Platform::World& world) {
  buildings_.clear();
  for (Building* b : world.FindAll<Building>()) buildings_.emplace_back(b);
  startedAt_ = Platform::Time::time();
  lastGold_ = Gold();
  lastLevels_ = UpgradeLevels();
  lastPrices_ = UpgradePrices(world);
  current_.gold = 0;
  // The upgrades of the level are bought after play has started (the panel
  // is part of the in-game menu).
  upgradesAtStart_ = UpgradeLevelSum();
  scoring_ = true;
}

void LevelScorekeeper::Update(Platform::World& world) {
  if (!scoring_) return;
  CountGold(world);
  CountBills(world);
}

void LevelScorekeeper::BrickSold() {
  if (scoring_) ++current_.bricks;
}

void LevelScorekeeper::Finish(Platform::World& world) {
  if (!scoring_) return;
  scoring_ = false;
  CountBills(world);
  CountGold(world);
  current_.seconds = static_cast<float>(Platform::Time::time() - startedAt_);
  current_.pieces = PiecesCollected();
  current_.upgrades = UpgradeLevelSum() - upgradesAtStart_;
  scores_.push_back(current_);
  if (!out) return;
  // Kept as it stands: tests and tools read the level line word for word.
  char line[256];
  std::snprintf(line, sizeof line,
                "level %zu \"%s\": %.1f game s, %d pieces collected, %d bricks sold, %d bills, "
                "%+d gold, %d upgrades bought",
                scores_.size(), Platform::PrintableText(current_.name).c_str(),
                static_cast<double>(current_.seconds), current_.pieces, current_.bricks,
                current_.bills, current_.gold, current_.upgrades);
  *out << ConsoleStamp::Now() << speaker << ": " << line << '\n';
}

std::string LevelScorekeeper::Summary() const {
  LevelScore total;
  for (const LevelScore& s : scores_) {
    total.seconds += s.seconds;
    total.pieces += s.pieces;
    total.bricks += s.bricks;
    total.bills += s.bills;
    total.gold += s.gold;
    total.upgrades += s.upgrades;
  }
  // Kept as it stands: tests and tools read the summary line.
  char line[256];
  std::snprintf(line, sizeof line,
                "summary: %zu levels in %.1f game s, %d pieces collected, %d bricks sold, "
                "%d bills, %+d gold, %d upgrades bought, %d gold now",
                scores_.size(), static_cast<double>(total.seconds), total.pieces, total.bricks,
                total.bills, total.gold, total.upgrades, Gold());
  return line;
}

void LevelScorekeeper::PrintSummary() const {
  if (out) *out << ConsoleStamp::Now() << speaker << ": " << Summary() << '\n';
}

// Gold earned counts what came in (payouts and bills), not what the upgrades
// bought during the level cost. An upgrade bought since the last frame is
// paid at the price its button showed then; what it cost is added back, so a
// bill picked up in the same frame still counts.
void LevelScorekeeper::CountGold(Platform::World& world) {
  const std::int32_t now = Gold();
  const std::array<std::int32_t, 3> levels = UpgradeLevels();
  std::int64_t spent = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] > lastLevels_[i]) spent += lastPrices_[i];
  }
  const std::int64_t came = static_cast<std::int64_t>(now) - lastGold_ + spent;
  if (came > 0) current_.gold += static_cast<std::int32_t>(came);
  lastGold_ = now;
  lastLevels_ = levels;
  lastPrices_ = UpgradePrices(world);
}

std::int32_t LevelScorekeeper::Gold() {
  const auto* data = Game::Managers::DataManager::Instance();
  const auto* currency = data ? data->CurrencyData() : nullptr;
  return currency ? currency->Gold : 0;
}

std::int32_t LevelScorekeeper::UpgradeLevelSum() {
  const auto* data = Game::Managers::DataManager::Instance();
  const auto* player = data ? data->PlayerData() : nullptr;
  return player ? player->powerUpgradeLevel + player->widthUpgradeLevel + player->incomeUpgradeLevel
                : 0;
}

std::array<std::int32_t, 3> LevelScorekeeper::UpgradeLevels() {
  const auto* data = Game::Managers::DataManager::Instance();
  const auto* player = data ? data->PlayerData() : nullptr;
  if (!player) return {};
  return {player->powerUpgradeLevel, player->widthUpgradeLevel, player->incomeUpgradeLevel};
}

std::array<std::int32_t, 3> LevelScorekeeper::UpgradePrices(Platform::World& world) {
  const GameUiActor* panel = world.FindFirst<GameUiActor>();
  if (!panel) return {};
  return {panel->powerUpgradeCost, panel->widthUpgradeCost, panel->incomeUpgradeCost};
}

std::int32_t LevelScorekeeper::PiecesCollected() const {
  std::int32_t pieces = 0;
  for (const auto& b : buildings_) {
    if (b) pieces += b->destroyedPieceCount;
  }
  return pieces;
}

void LevelScorekeeper::CountBills(Platform::World& world) {
  for (Money* bill : world.FindAll<Money>()) {
    if (!bill->collider || !bill->collider->enabled()) continue;
    bool seen = false;
    for (const auto& s : billsSeen_) seen = seen || s.Get() == bill;
    if (!seen) billsSeen_.emplace_back(bill);
  }
  // A bill whose pick-up box has closed was picked up.
  for (auto it = billsSeen_.begin(); it != billsSeen_.end();) {
    if (*it && (*it)->collider && !(*it)->collider->enabled()) {
      ++current_.bills;
      it = billsSeen_.erase(it);
    } else if (!*it) {
      it = billsSeen_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace App
