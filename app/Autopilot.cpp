#include "app/Autopilot.hpp"

#include "app/ConsoleStamp.hpp"
#include "app/MenuPilot.hpp"
#include "app/PlayPilot.hpp"
#include "base/levels/LevelManager.hpp"
#include "platform/core/Time.hpp"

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

MenuPilot::Choice Autopilot::Choice() const {
  switch (pilot ? pilot->PowerWanted() : PlayPilot::PowerNeed::None) {
    case PlayPilot::PowerNeed::Needed:
      return MenuPilot::Choice::PowerOnly;
    case PlayPilot::PowerNeed::Useful:
      return MenuPilot::Choice::PowerFirst;
    case PlayPilot::PowerNeed::None:
      break;
  }
  return MenuPilot::Choice::Cheapest;
}

bool Autopilot::PowerAffordable() const {
  return pilot && !menus_->tapping() && pilot->PowerWanted() != PlayPilot::PowerNeed::None &&
         menus_->CanBuyPower();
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
    // The thumb is off the joystick while the panel is tapped.
    if (pilot) pilot->handsOff = true;
    co_await Platform::WaitSeconds{0.25f};
    for (int bought = 0; bought < purchasesPerLevel; ++bought) {
      if (!menus_->BuyUpgrade(Choice())) break;
      co_await Platform::WaitSeconds{0.25f};
    }
    if (pilot) pilot->handsOff = false;
    // The play pilot steers; only completing the city ends the level. When
    // the city asks for Power the gold now covers, the thumb comes off the
    // stick for a tap on the panel.
    const double started = Platform::Time::time();
    while (true) {
      // Named, not a temporary inside co_await: g++ 12 destroys such a
      // temporary's std::function twice.
      const Platform::WaitUntil event{[game, started, this] {
        return game->IsGameOver() || PowerAffordable() || (pilot && pilot->Stuck()) ||
               Platform::Time::time() - started > playSeconds;
      }};
      co_await event;
      if (game->IsGameOver() || !PowerAffordable()) break;
      // One primary pointer: the thumb is lifted (the pilot does so on its
      // next frame) before the finger taps the panel, and goes back after.
      pilot->handsOff = true;
      co_await Platform::WaitSeconds{0.05f};
      menus_->BuyUpgrade(MenuPilot::Choice::PowerOnly);
      co_await Platform::WaitSeconds{0.1f};
      pilot->handsOff = false;
    }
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
