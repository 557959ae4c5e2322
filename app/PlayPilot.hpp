#pragma once
// The autopilot's hands on the game: while a level is played it picks where
// the tornado should go and steers there through the on-screen joystick
// (JoystickDriver), never by moving the tornado or calling game code.
//
// What it goes for, looked up fresh every frame from what is in the scene:
//   collect  the nearest piece of a building that is broken open, else the
//            nearest intact building the tornado is strong enough for;
//   sell     once the load reaches sellAt pieces (or nothing is left to
//            break and the load makes a brick), the middle of the sell area,
//            standing there until fewer than 5 pieces are left;
//   bills    then the bills waiting in front of the converter, until none
//            is left and no brick is still on its way.
// A target it has not reached within giveUpSeconds is left alone (a piece
// that fell against a wall, where the look-ahead stops the tornado).
//
// It also keeps the score of each level (game seconds from the start to the
// finish, pieces collected, bricks sold, bills picked up, gold earned),
// prints one line per finished level and, at the end, a summary.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/JoystickDriver.hpp"
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"

class Money;

namespace Game::Actors {
class Building;
class PlayerActor;
}  // namespace Game::Actors

namespace App {

class PlayPilot : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  struct LevelScore {
    std::string name;
    float seconds = 0;
    std::int32_t pieces = 0;
    std::int32_t bricks = 0;
    std::int32_t bills = 0;
    std::int32_t gold = 0;
  };

  // Pieces on hand that send the tornado to the sell area.
  float sellAt = 20;
  float giveUpSeconds = 8;
  std::ostream* out = nullptr;
  // Set before the first frame: where the pilot's thumb events go.
  PilotInputSource* finger = nullptr;
  // While set the thumb stays lifted, so that taps on the menus (the upgrade
  // panel) are not read as a second finger on the joystick.
  bool handsOff = false;

  // Nothing left that the tornado can break or sell for stuckSeconds while
  // the level is not complete: it needs more Power than it has.
  bool Stuck() const { return stuck_; }
  float stuckSeconds = 10;

  const std::vector<LevelScore>& scores() const { return scores_; }
  // The summary line (also printed by PrintSummary).
  std::string Summary() const;
  void PrintSummary() const;

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;
  void MB_Update() override;

 private:
  enum class Plan { Collect, Sell, Bills };

  void InitLevel(Arguments& args);
  void GameStart(Arguments& args);
  void GameOver(Arguments& args);
  void BrickLanded(Arguments& args);

  bool Playing() const;
  // Where to go now; false when there is nothing to do.
  bool ChooseTarget(const Game::Actors::PlayerActor& player, Platform::Vector3& target);
  bool NearestPiece(const Platform::Vector3& from, Platform::Vector3& target) const;
  bool NearestBuilding(const Platform::Vector3& from, std::int32_t power,
                       Platform::Vector3& target) const;
  bool NearestBill(const Platform::Vector3& from, Platform::Vector3& target) const;
  bool InSellArea(const Platform::Vector3& position) const;
  bool Skipped(const Platform::Vector3& target) const;
  void Steer(const Platform::Vector3& from, const Platform::Vector3& target, bool holdStill);
  void CountBills();
  void CountGold();
  std::int32_t Gold() const;
  std::int32_t PiecesCollected() const;

  std::unique_ptr<JoystickDriver> driver_;
  Plan plan_ = Plan::Collect;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  std::vector<Platform::Ref<Money>> billsSeen_;
  std::vector<Platform::Vector3> skipped_;
  Platform::Vector3 target_{0, 0, 0};
  bool hasTarget_ = false;
  double targetSince_ = 0;
  double lastBrickAt_ = -100;
  double idleSince_ = -1;  // game time since nothing was to be done; -1 busy
  bool stuck_ = false;

  LevelScore current_;
  bool scoring_ = false;
  double startedAt_ = 0;
  std::int32_t lastGold_ = 0;
  std::vector<LevelScore> scores_;
};

}  // namespace App
