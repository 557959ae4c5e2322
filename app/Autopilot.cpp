#include "app/Autopilot.hpp"

#include "app/ConsoleStamp.hpp"
#include "app/MenuPilot.hpp"
#include "base/levels/LevelManager.hpp"

namespace App {

using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

void Autopilot::MB_Start() {
  menus_ = &gameObject().AddComponent<MenuPilot>();
  menus_->out = out;
  StartRoutine(Drive());
}

void Autopilot::Say(const std::string& what) {
  if (out) *out << ConsoleStamp::Now() << "autopilot: " << what << '\n';
}

void Autopilot::Press(const char* button) {
  if (!menus_->Press(button)) Say(std::string("finds no ") + button + " button to press");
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
    // The upgrade panel opens with the in-game menu, a frame after play.
    for (int bought = 0; bought < purchasesPerLevel; ++bought) {
      co_await Platform::WaitSeconds{0.25f};
      if (!menus_->BuyUpgrade()) break;
    }
    co_await Platform::WaitSeconds{playSeconds};
    Say("completes the level");
    level->Debug_LevelComplete();
    ++completed_;
    if (completed_ >= levels) break;
    co_await Platform::WaitSeconds{resultSeconds};
    Press("BtnClick_Continue");
  }
  world().Quit();
}

}  // namespace App
