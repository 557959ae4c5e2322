/*
 * Turns manager events into one level's totals and writes them out as label texts at the end. The
 * start event takes the current gold as a baseline, and each later gold event is measured against
 * the balance before it. Pieces take no events: they are read from the buildings in one pass at
 * the game over. The playing_ flag gates the counting, so gold and brick events outside play leave
 * the totals alone.
 */
#include "game/ui/LevelEarnings.hpp"

#include <limits>
#include <string>

#include "base/levels/LevelManager.hpp"
#include "game/city/Building.hpp"
#include "game/economy/CurrencyData.hpp"
#include "game/economy/DataManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Text.hpp"

using Game::GlobalVariables::CustomManagerEvents;
using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

std::int32_t CurrentGold() {
  const DataManager* data = DataManager::Instance();
  return data && data->CurrencyData() ? data->CurrencyData()->Gold : 0;
}

// a + b held at the int32 top: a figure on a screen, never a wrapped one.
std::int32_t Add(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return sum > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                        : static_cast<std::int32_t>(sum);
}

}  // namespace

// The same calls subscribe and unsubscribe, depending on status; a manager without an instance is
// skipped.
void LevelEarnings::MB_Listen(bool status) {
  Actor::MB_Listen(status);
  using Self = LevelEarnings;
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &Self::OnPlayStarted));
    game->SetSubscribed(status, "GameStatus_GameOver",
                        Subscription<GameManager>(this, &Self::OnGameOver));
  }
  if (DataManager* data = DataManager::Instance()) {
    data->SetSubscribed(status, "ShowCurrency", Subscription<DataManager>(this, &Self::OnGold));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                          Subscription<LevelManager>(this, &Self::OnBrickSold));
  }
}

void LevelEarnings::OnPlayStarted(Arguments&) {
  playing_ = true;
  // Without this baseline the first gold event could count money owned before the level as earned.
  lastGold_ = CurrentGold();
  gold_ = bricks_ = pieces_ = 0;
}

void LevelEarnings::OnGold(Arguments& args) {
  const std::int32_t now = args.Get<std::int32_t>(0);
  // With lastGold_ at 100, balances of 150, 120 and 200 add 50, nothing and 80, so gold_ ends at
  // 130. Widening before the subtraction keeps the difference from overflowing.
  if (playing_ && now > lastGold_) gold_ = Add(gold_, static_cast<std::int64_t>(now) - lastGold_);
  // Follows drops and changes outside play too, so the next rise starts from the real balance.
  lastGold_ = now;
}

void LevelEarnings::OnBrickSold(Arguments&) {
  if (playing_) bricks_ = Add(bricks_, 1);
}

std::int32_t LevelEarnings::CountPieces() const {
  std::int32_t pieces = 0;
  for (const Game::Actors::Building* b : world().FindAll<Game::Actors::Building>())
    pieces = Add(pieces, b->destroyedPieceCount);
  return pieces;
}

void LevelEarnings::OnGameOver(Arguments&) {
  // A repeated game over keeps the first result.
  if (!playing_) return;
  playing_ = false;
  pieces_ = CountPieces();
  if (goldText) goldText->SetText("+" + std::to_string(gold_));
  if (piecesText)
    piecesText->SetText(std::to_string(pieces_) + (pieces_ == 1 ? " PIECE" : " PIECES"));
  if (bricksText)
    bricksText->SetText(std::to_string(bricks_) + (bricks_ == 1 ? " BRICK" : " BRICKS"));
}
