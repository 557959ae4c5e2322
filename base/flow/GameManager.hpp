#pragma once
// GameManager: the top-level state of play and its persisted progress.
//
// States (IsGameStarted, IsGameOver):
//   ready   (false, false)  the level is built, the home menu waits for play
//   playing (true,  false)  a level is being played
//   over    (true,  true)   the level has ended; the result menu shows
// (false, true) never occurs.
//
// Triggers and what they publish on the GameManager bus:
//   ready --"BtnClick_Play"--> playing; "GameStatus_Start" one frame later
//   ready/playing --"FinishLevel" (LevelManager bus)--> over; "GameStatus_GameOver"
//   over --continue/retry--> ready; "GameStatus_Restart", "GameStatus_Init",
//        then, with showStartButton Off, playing and "GameStatus_Start" a frame later
//   over --back to menu (success or fail)--> the same, always playing again
//   playing --"BtnClick_ForceRestart"--> as continue
// Every other trigger in every state is ignored (and reports nothing).
//
// Analytics: play reports StartLevel(Level + 1) at once, in the click's
// frame; a game over reports CompletedLevel or FailLevel(Level + 1) after
// its event's subscribers ran, and a success then advances and saves Level.
#include <memory>

#include "base/flow/GameData.hpp"
#include "base/flow/OnOffSwitch.hpp"
#include "framework/Manager.hpp"
#include "platform/core/Routine.hpp"

namespace Vantorel::Managers {

class GameManager : public ManagerFramework::Manager<GameManager> {
 public:
  using Arguments = ManagerFramework::Arguments;

  // Starts last of the managers, so every actor and manager has subscribed
  // to "GameStatus_Init" when it publishes the first one.
  static constexpr ManagerFramework::ExecutionOrder executionOrder{-32764};

  // On: after a level ends, continue and retry lead back to the home menu,
  // where play waits for the play button. Off: they start the next attempt
  // at once.
  Helpers::OnOffSwitch showStartButton = Helpers::OnOffSwitch::Off;

  virtual bool IsGameStarted() const { return isGameStarted_; }
  virtual bool IsGameOver() const { return isGameOver_; }
  // The progress record, registered as "default"; null before the first
  // frame.
  virtual Entities::GameData* gameData() const { return gameData_.get(); }

  // Publishes "GameStatus_Init" [gameData]; changes no state.
  virtual void GameStatus_Init();
  virtual void GameStatus_Start();
  virtual void GameStatus_GameOver(bool isSuccess, float uiDelay);
  virtual void GameStatus_Restart(bool showStart, bool forceRestart);

 protected:
  virtual void SetIsGameStarted(bool value) { isGameStarted_ = value; }
  virtual void SetIsGameOver(bool value) { isGameOver_ = value; }
  virtual void SetgameData(std::shared_ptr<Entities::GameData> value) {
    gameData_ = std::move(value);
  }

  void MB_Start() override;
  void MB_Listen(bool status) override;

 private:
  void FinishLevel(Arguments& payload);
  void BtnClick_Play(Arguments& payload);
  void BtnClick_Continue(Arguments& payload);
  void BtnClick_BackToMenu(Arguments& payload);
  void BtnClick_Retry(Arguments& payload);
  void BtnClick_ForceRestart(Arguments& payload);
  // Applies TargetFrameRate of the "GameBase/gameBaseConfig" resource.
  static void SetVSync();
  Platform::Routine WaitOneFrameAndStart();
  // With showStartButton Off, a restart starts play at once.
  bool StartsAtOnce() const { return showStartButton == Helpers::OnOffSwitch::Off; }

  bool isGameStarted_ = false;
  bool isGameOver_ = false;
  // Shared with the entity registry (which keeps it for the whole run) when
  // registered; this manager's own when registration failed.
  std::shared_ptr<Entities::GameData> gameData_;
};

}  // namespace Vantorel::Managers
