#pragma once
// The autopilot's hands on the game: while a level is played it picks where
// the tornado should go and steers there through the on-screen joystick
// (JoystickDriver), never by moving the tornado or calling game code.
//
// What it goes for, looked up fresh every frame from what is in the scene:
//   collect  the nearest standing piece of a building that is broken open
//            but not yet destroyed (that is what finishes the level), or a
//            loose piece of a destroyed building lying within looseReach on
//            the way; else the nearest intact building the tornado is strong
//            enough for; when none is left, the loose pieces further away
//            (they pay for the Power the rest of the city needs);
//   sell     once the load reaches sellAt pieces and the sell area is within
//            sellTripMetres, or the gold does not cover the Power the city
//            asks for (otherwise the load pays out by itself at 30 pieces),
//            and when nothing else is left and the load makes a brick: the
//            middle of the sell area, standing there until fewer than 5
//            pieces are left;
//   bills    then the bills waiting in front of the converter, until none
//            is left and no brick is still on its way; bills within
//            sellTripMetres are also picked up while collecting (a load
//            sold on the way across the sell area).
// A target that it has not come closer to for giveUpSeconds is left alone
// (a piece that fell against a wall, where the look-ahead stops the tornado,
// or one standing above the funnel's reach).
//
// The score of each level is kept apart, by its LevelScorekeeper, which
// this pilot only tells when a level is built, started and over.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/JoystickDriver.hpp"
#include "app/LevelScorekeeper.hpp"
#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"

namespace Game::Actors {
class Building;
class PlayerActor;
}  // namespace Game::Actors

namespace App {

class PlayPilot : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  using LevelScore = LevelScorekeeper::LevelScore;

  // How much the city left standing asks for more Power: None, Useful (some
  // building left is too strong for the tornado) or Needed (without more
  // Power the level cannot be finished).
  enum class PowerNeed { None, Useful, Needed };

  // Pieces on hand that send the tornado to the sell area.
  float sellAt = 20;
  // The sell area is worth a trip with a full load when this close (metres).
  float sellTripMetres = 30;
  // Loose pieces of destroyed buildings this close (metres) are picked up on
  // the way.
  float looseReach = 6;
  float giveUpSeconds = 2.5f;
  // Where the pilot's lines and the scores go. Set before the first frame.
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

  PowerNeed PowerWanted() const;

  const std::vector<LevelScore>& scores() const { return scorekeeper_.scores(); }
  // The summary line (also printed by PrintSummary).
  std::string Summary() const { return scorekeeper_.Summary(); }
  void PrintSummary() const { scorekeeper_.PrintSummary(); }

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
  // Standing pieces of buildings broken open and not destroyed, and loose
  // ones within `looseWithin` metres.
  bool NearestPiece(const Platform::Vector3& from, float looseWithin,
                    Platform::Vector3& target) const;
  bool NearestBuilding(const Platform::Vector3& from, std::int32_t power,
                       Platform::Vector3& target) const;
  bool NearestBill(const Platform::Vector3& from, Platform::Vector3& target) const;
  bool InSellArea(const Platform::Vector3& position) const;
  bool Skipped(const Platform::Vector3& target) const;
  // The distance a candidate is ranked by: the current target counts closer.
  float Rank(const Platform::Vector3& from, const Platform::Vector3& p) const;
  bool WantsSale(const Platform::Vector3& from, float load) const;
  void Steer(const Platform::Vector3& from, const Platform::Vector3& target, bool holdStill);

  std::unique_ptr<JoystickDriver> driver_;
  Plan plan_ = Plan::Collect;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  std::vector<Platform::Vector3> skipped_;
  Platform::Vector3 target_{0, 0, 0};
  bool hasTarget_ = false;
  double targetSince_ = 0;    // when the target was last come closer to
  float targetDistance_ = 0;  // the closest the tornado has been to it
  double lastBrickAt_ = -100;
  double idleSince_ = -1;  // game time since nothing was to be done; -1 busy
  bool stuck_ = false;

  LevelScorekeeper scorekeeper_;
};

}  // namespace App
