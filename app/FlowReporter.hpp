#pragma once
// Prints the game flow of a headless run: every state transition of the
// game state machine, the level built, the end of each level and the gold
// shown. An actor of GameManager, so it hears each event before the
// managers do (what it prints is the state the transition led to).
#include <ostream>

#include "base/flow/GameManager.hpp"
#include "framework/Actor.hpp"

namespace App {

class FlowReporter : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  std::ostream* out = nullptr;

 protected:
  void MB_Listen(bool status) override;

 private:
  void Line(const std::string& event, const std::string& details);
  std::string State() const;

  void GameStatus_Init(Arguments& payload);
  void GameStatus_Start(Arguments& payload);
  void GameStatus_GameOver(Arguments& payload);
  void GameStatus_Restart(Arguments& payload);
  void InitLevel(Arguments& payload);
  void FinishLevel(Arguments& payload);
  void ShowCurrency(Arguments& payload);
};

}  // namespace App
