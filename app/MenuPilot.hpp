#pragma once
// MenuPilot: presses the menus' buttons the way a player does, by touching
// the screen where they are drawn. A tap is a press queued on the World's
// input, held for a couple of frames and released at the same point; the
// pointer dispatcher then delivers it like any touch, so a hidden, covered
// or disabled button does what it would do for a player (nothing), and
// nothing is pushed onto a bus from here.
//
// It finds the buttons on the scene's GameUiActor.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Routine.hpp"

class GameUiActor;

namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform

namespace App {

class MenuPilot : public Platform::Component {
 public:
  // Frames between the press and the release of a tap.
  int holdFrames = 2;
  // Where it says what it taps; may be null.
  std::ostream* out = nullptr;

  // The centre of the rectangle in screen pixels, through its canvas.
  static Platform::Vector2 ScreenCentre(const Platform::RectTransform& rect);

  // Starts a tap at the screen point; false (and nothing queued) while the
  // previous tap is still held.
  bool Tap(Platform::Vector2 screenPoint);
  bool tapping() const { return tapping_; }

  // Taps the button that raises this menu event ("BtnClick_Play",
  // "BtnClick_Continue", "BtnClick_Retry") at its place; "BtnClick_Play"
  // taps the play button's place even when the home screen hides it (a tap
  // anywhere starts play then). False when there is no such button or a tap
  // is held.
  bool Press(std::string_view buttonEvent);
  // Which upgrade to tap: the cheapest the gold covers; Power when the gold
  // covers it, else the cheapest; only Power (saving for it otherwise).
  enum class Choice { Cheapest, PowerFirst, PowerOnly };
  // Taps the upgrade button the choice picks among those the gold covers
  // now (the interactable ones); false when there is none (or the panel is
  // not shown, or a tap is held).
  bool BuyUpgrade(Choice choice = Choice::Cheapest);
  // Whether the Power button can be tapped now.
  bool CanBuyPower() const;

 private:
  GameUiActor* Menus() const;
  static bool Usable(const Platform::Button* button);
  Platform::Routine HoldAndRelease(Platform::Vector2 screenPoint);
  void Say(const std::string& what);
  // A note when something else would take a tap at the button's place.
  std::string CoverNote(const Platform::Button& button, Platform::Vector2 point);

  bool tapping_ = false;
};

}  // namespace App
