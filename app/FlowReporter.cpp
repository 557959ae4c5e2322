/*
 * Subscribes one handler per event on three managers and turns each event into one stamped line on
 * `out`. A handler reads its payload by position, formats the details and hands them to Line, the
 * one place that writes. State() asks GameManager at the moment of the call, so a line shows the
 * state in force when the handler runs, not one carried in the payload.
 */
#include "app/FlowReporter.hpp"

#include <cstdio>

#include "app/ConsoleStamp.hpp"
#include "base/levels/LevelManager.hpp"
#include "game/economy/DataManager.hpp"
#include "platform/core/PrintableText.hpp"

namespace App {

using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

// One list serves both directions: `status` goes straight to SetSubscribed, so a handler added
// here is also the one removed later.
void FlowReporter::MB_Listen(bool status) {
  auto on = [status](auto* bus, const char* event, auto subscription) {
    // A manager without an instance is skipped, and the others are still subscribed.
    if (!bus) return;
    bus->SetSubscribed(status, event, subscription);
  };
  GameManager* game = GameManager::Instance();
  on(game, "GameStatus_Init", Subscription<GameManager>(this, &FlowReporter::GameStatus_Init));
  on(game, "GameStatus_Start", Subscription<GameManager>(this, &FlowReporter::GameStatus_Start));
  on(game, "GameStatus_GameOver",
     Subscription<GameManager>(this, &FlowReporter::GameStatus_GameOver));
  on(game, "GameStatus_Restart",
     Subscription<GameManager>(this, &FlowReporter::GameStatus_Restart));
  LevelManager* levels = LevelManager::Instance();
  on(levels, "InitLevel", Subscription<LevelManager>(this, &FlowReporter::InitLevel));
  on(levels, "FinishLevel", Subscription<LevelManager>(this, &FlowReporter::FinishLevel));
  on(DataManager::Instance(), "ShowCurrency",
     Subscription<DataManager>(this, &FlowReporter::ShowCurrency));
}

// Kept as they stand: tests and tools read the flow lines word for word.
void FlowReporter::Line(const std::string& event, const std::string& details) {
  if (!out) return;
  char name[24];
  // Pads the name to 20 columns so the details line up. The longest name used here,
  // GameStatus_GameOver, has 19 characters and keeps one space; the buffer would cut a name after
  // 23.
  std::snprintf(name, sizeof name, "%-20s", event.c_str());
  *out << ConsoleStamp::Now() << name << details << '\n';
}

std::string FlowReporter::State() const {
  const GameManager* game = GameManager::Instance();
  // Started is tested first, so a game that has not started reads "ready" whatever IsGameOver
  // says. GameManager must exist here, which is why only its own event handlers call this.
  if (!game->IsGameStarted()) return "ready";
  return game->IsGameOver() ? "over" : "playing";
}

void FlowReporter::GameStatus_Init(Arguments& payload) {
  const auto* data = payload.Get<const Vantorel::Entities::GameData*>(0);
  // The counter starts at zero: a stored 4 prints as "level 5 (counter 4)".
  Line("GameStatus_Init", "state " + State() + ", level " + std::to_string(data->Level + 1) +
                              " (counter " + std::to_string(data->Level) + ")");
}

void FlowReporter::GameStatus_Start(Arguments&) {
  Line("GameStatus_Start", "state " + State());
}

void FlowReporter::GameStatus_GameOver(Arguments& payload) {
  const bool won = payload.Get<bool>(0);
  char delay[32];
  std::snprintf(delay, sizeof delay, "%.2f", payload.Get<float>(1));
  Line("GameStatus_GameOver", std::string("state ") + State() + ", " + (won ? "won" : "lost") +
                                  ", result menu after " + delay + " s");
}

void FlowReporter::GameStatus_Restart(Arguments&) {
  Line("GameStatus_Restart", "state " + State() + ", level removed");
}

void FlowReporter::InitLevel(Arguments& payload) {
  const auto* level = payload.Get<const Vantorel::Helpers::Level*>(0);
  Line("InitLevel", "\"" + Platform::PrintableText(level->name()) + "\" (template \"" +
                        Platform::PrintableText(level->prefab_Level.name()) + "\")");
}

void FlowReporter::FinishLevel(Arguments& payload) {
  Line("FinishLevel", payload.Get<bool>(0) ? "won" : "lost");
}

void FlowReporter::ShowCurrency(Arguments& payload) {
  Line("ShowCurrency", std::to_string(payload.Get<std::int32_t>(0)) + " gold");
}

}  // namespace App
