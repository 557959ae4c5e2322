#pragma once
// The autopilot's score of each level: game seconds from the start to the
// finish, pieces collected, bricks sold, bills picked up, gold earned and
// upgrades bought. It watches the game (the buildings' destroyed pieces, the
// bills' pick-up boxes, the gold and upgrade records) and never changes it.
// PlayPilot, which steers, tells it when a level is built, started and over;
// it prints one line per finished level and, at the end, a summary.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Object.hpp"

class Money;

namespace Game::Actors {
class Building;
}

namespace Platform {
class World;
}

namespace App {

class LevelScorekeeper {
 public:
  struct LevelScore {
    std::string name;
    float seconds = 0;
    std::int32_t pieces = 0;
    std::int32_t bricks = 0;
    std::int32_t bills = 0;
    std::int32_t gold = 0;
    std::int32_t upgrades = 0;
  };

  std::ostream* out = nullptr;
  // The name the lines are printed under: the autopilot's, or a replay's.
  std::string speaker = "autopilot";

  // A level was built: a fresh score under its name (nothing is counted
  // until it starts).
  void NewLevel(const std::string& name);
  // Play started: the clock, the gold and the upgrades are counted from now.
  void Start(Platform::World& world);
  // Each frame of play: the gold that came in and the bills picked up.
  void Update(Platform::World& world);
  void BrickSold();
  // The level is over: its score is kept and its line printed.
  void Finish(Platform::World& world);

  const std::string& levelName() const { return current_.name; }
  const std::vector<LevelScore>& scores() const { return scores_; }
  // The summary line (also printed by PrintSummary).
  std::string Summary() const;
  void PrintSummary() const;

  // The player's gold now (0 before the records are loaded).
  static std::int32_t Gold();

 private:
  void CountBills(Platform::World& world);
  void CountGold(Platform::World& world);
  static std::int32_t UpgradeLevelSum();
  // Power, Width and Income levels now, and the panel's prices (0 without a
  // panel).
  static std::array<std::int32_t, 3> UpgradeLevels();
  static std::array<std::int32_t, 3> UpgradePrices(Platform::World& world);
  std::int32_t PiecesCollected() const;

  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  std::vector<Platform::Ref<Money>> billsSeen_;
  LevelScore current_;
  bool scoring_ = false;
  double startedAt_ = 0;
  std::int32_t lastGold_ = 0;
  // Last frame's upgrade levels and prices: a purchase in the frame a bill
  // comes in hides the bill in the gold's net change.
  std::array<std::int32_t, 3> lastLevels_{};
  std::array<std::int32_t, 3> lastPrices_{};
  std::int32_t upgradesAtStart_ = 0;
  std::vector<LevelScore> scores_;
};

}  // namespace App
