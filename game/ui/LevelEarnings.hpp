#pragma once
// LevelEarnings: what the level in play has earned, for the success screen.
//
// From "GameStatus_Start" to "GameStatus_GameOver" it adds up the gold that
// came in (every rise of the gold in "ShowCurrency": bills and payouts;
// what upgrades cost is not taken off, they are spent, not lost) and the
// bricks sold ("MoneySpawn", one per brick landing at the converter). At the
// game over it counts the pieces the tornado collected from the level's
// buildings and writes the three figures to its labels, before the success
// screen shows them. Nothing is stored: it is the summary of one level.
#include <cstdint>

#include "base/flow/GameManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class Text;
}  // namespace Platform

class LevelEarnings : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  Platform::Ref<Platform::Text> goldText;    // "+450"
  Platform::Ref<Platform::Text> piecesText;  // "312 PIECES"
  Platform::Ref<Platform::Text> bricksText;  // "24 BRICKS"

  std::int32_t goldEarned() const { return gold_; }
  std::int32_t bricksSold() const { return bricks_; }
  std::int32_t piecesCollected() const { return pieces_; }

 protected:
  void MB_Listen(bool status) override;

 private:
  void OnPlayStarted(Arguments& args);
  void OnGameOver(Arguments& args);
  void OnGold(Arguments& args);
  void OnBrickSold(Arguments& args);
  std::int32_t CountPieces() const;

  bool playing_ = false;
  std::int32_t lastGold_ = 0;
  std::int32_t gold_ = 0;
  std::int32_t bricks_ = 0;
  std::int32_t pieces_ = 0;
};
