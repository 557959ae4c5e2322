/*
 * Ends the running level as a win or a loss on a key press, but only while GameManager reports a
 * game started and not over.
 */
#include "app/DebugKeys.hpp"

#include "app/ConsoleStamp.hpp"
#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "platform/input/Input.hpp"

namespace App {

using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

void DebugKeys::Update() {
  const GameManager* game = GameManager::Instance();
  LevelManager* levels = LevelManager::Instance();
  if (!game || !levels || !game->IsGameStarted() || game->IsGameOver()) return;
  const bool complete = Platform::Input::KeyPressed(Platform::Key::L);
  // K counts only when L was not pressed, so a frame with both keys ends the level once, as
  // completed.
  const bool fail = !complete && Platform::Input::KeyPressed(Platform::Key::K);
  if (!complete && !fail) return;
  if (out) {
    *out << ConsoleStamp::Now() << "debug key: " << (complete ? "completes" : "fails")
         << " the level\n";
  }
  if (complete) {
    levels->Debug_LevelComplete();
  } else {
    levels->Debug_LevelFailed();
  }
}

}  // namespace App
