#include "app/Autopilot.hpp"

#include "app/ConsoleStamp.hpp"
#include "app/PlayPilot.hpp"
#include "base/levels/LevelManager.hpp"
#include "platform/core/Time.hpp"

namespace App {

using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

void Autopilot::MB_Start() {
  StartRoutine(Drive());
}

void Autopilot::Say(const std::string& what) {
  if (out) *out << ConsoleStamp::Now() << "autopilot: " << what << '\n';
}

void Autopilot::Press(const char* button) {
  Say(std::string("presses ") + button);
  Push(button);
}

Platform::Routine Autopilot::Drive() {
  GameManager* game = GameManager::Instance();
  LevelManager* level = LevelManager::Instance();
  while (completed_ < levels) {
    co_await Platform::WaitSeconds{readySeconds};
    if (!level->levelActor) {
      Say("no level to play; stopping");
      break;
    }
    // With showStartButton Off the continue press has already started play.
    if (!game->IsGameStarted()) Press("BtnClick_Play");
    // The play pilot steers; only completing the city ends the level.
    const double started = Platform::Time::time();
    // Named, not a temporary inside co_await: g++ 12 destroys such a
    // temporary's std::function twice.
    const Platform::WaitUntil finished{[game, started, this] {
      return game->IsGameOver() || (pilot && pilot->Stuck()) ||
             Platform::Time::time() - started > playSeconds;
    }};
    co_await finished;
    if (!game->IsGameOver()) {
      Say("could not complete the level; stopping");
      break;
    }
    ++completed_;
    if (completed_ >= levels) break;
    co_await Platform::WaitSeconds{resultSeconds};
    Press("BtnClick_Continue");
  }
  world().Quit();
}

}  // namespace App
