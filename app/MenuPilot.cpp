/*
 * Finds a menu button, works out where it is drawn and queues a touch there on the World's input.
 * Menu presses and upgrade purchases both end in Tap, which starts a routine that spreads press
 * and release over several frames. One flag, tapping_, is shared by them all, so a single tap is
 * in progress at a time and callers must try again after a false.
 */
#include "app/MenuPilot.hpp"

#include <cstdio>
#include <limits>
#include <vector>

#include "app/ConsoleStamp.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ClickTarget.hpp"
#include "platform/ui/PointerDispatcher.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScreenPoints.hpp"

namespace App {

namespace {

std::string PointText(Platform::Vector2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", p.x, p.y);
  return text;
}

}  // namespace

Platform::Vector2 MenuPilot::ScreenCentre(const Platform::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even when the
  // rectangle is rotated.
  const Platform::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const auto* canvas = rect.gameObject().FindInParents<Platform::Canvas>();
  const Platform::Camera* camera = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
  return Platform::ScreenPointOf(camera, centre);
}

GameUiActor* MenuPilot::Menus() const {
  return world().FindFirst<GameUiActor>();
}

void MenuPilot::Say(const std::string& what) {
  if (out) *out << ConsoleStamp::Now() << "autopilot: " << what << '\n';
}

bool MenuPilot::Tap(Platform::Vector2 screenPoint) {
  if (tapping_) return false;
  // Set before the routine starts, so a second Tap in the same frame is already refused.
  tapping_ = true;
  StartRoutine(HoldAndRelease(screenPoint));
  return true;
}

// With holdFrames at 2 the release is queued two frames after the press, and tapping_ clears one
// frame later. That last wait keeps the next press out of the frame that queued this release.
Platform::Routine MenuPilot::HoldAndRelease(Platform::Vector2 screenPoint) {
  Platform::InputService& input = Platform::InputService::Of(world());
  input.Queue(Platform::InputEvent::PointerDown(screenPoint));
  for (int i = 0; i < holdFrames; ++i) co_await Platform::NextFrame{};
  input.Queue(Platform::InputEvent::PointerUp(screenPoint));
  co_await Platform::NextFrame{};
  tapping_ = false;
}

// The note only explains the log line; the tap goes ahead whatever it says. The object that would
// take the click is compared, not the raw hit, which may be something drawn inside the button.
std::string MenuPilot::CoverNote(const Platform::Button& button, Platform::Vector2 point) {
  const Platform::PointerHit hit = Platform::PointerDispatcher::Of(world()).Raycast(world(), point);
  Platform::GameObject* taker =
      Platform::PointerDispatcher::GetEventHandler<Platform::ClickTarget>(hit.gameObject);
  if (taker == &button.gameObject()) return "";
  // Tested before the cover, so a hidden button reads as not shown even when something else lies
  // at its place.
  if (!button.gameObject().IsActiveInTree()) return " (not shown)";
  return taker ? " (covered by " + taker->name() + ")" : " (nothing there takes it)";
}

bool MenuPilot::Press(std::string_view buttonEvent) {
  GameUiActor* menus = Menus();
  if (!menus || tapping_) return false;
  Platform::Button* button = nullptr;
  if (buttonEvent == "BtnClick_Play") button = menus->btn_Play.Get();
  if (buttonEvent == "BtnClick_Continue") button = menus->btn_Continue.Get();
  if (buttonEvent == "BtnClick_Retry") button = menus->btn_Retry.Get();
  // An event name other than the three above also ends here. Unlike BuyUpgrade, nothing checks
  // that the button is usable.
  if (!button) return false;
  const auto* rect = button->gameObject().Get<Platform::RectTransform>();
  if (!rect) return false;
  const Platform::Vector2 point = ScreenCentre(*rect);
  Say("presses " + std::string(buttonEvent) + " at " + PointText(point) +
      CoverNote(*button, point));
  return Tap(point);
}

bool MenuPilot::Usable(const Platform::Button* button) {
  return button && button->interactable() && button->gameObject().IsActiveInTree();
}

bool MenuPilot::CanBuyPower() const {
  const GameUiActor* menus = Menus();
  return menus && Usable(menus->powerButton.Get());
}

bool MenuPilot::BuyUpgrade(Choice choice) {
  GameUiActor* menus = Menus();
  if (!menus || tapping_) return false;
  struct Offer {
    const char* name;
    Platform::Button* button;
    std::int32_t price;
  };
  const Offer offers[] = {{"POWER", menus->powerButton.Get(), menus->powerUpgradeCost},
                          {"WIDTH", menus->widthButton.Get(), menus->widthUpgradeCost},
                          {"INCOME", menus->incomeButton.Get(), menus->incomeUpgradeCost}};
  const Offer& power = offers[0];
  const Offer* best = nullptr;
  // With POWER at 50, WIDTH at 30 and INCOME at 40, all usable, Cheapest takes WIDTH while the
  // other two choices take POWER. If POWER is not usable, PowerFirst falls through to WIDTH and
  // PowerOnly leaves best null.
  if (choice != Choice::Cheapest && Usable(power.button)) {
    best = &power;
  } else if (choice != Choice::PowerOnly) {
    for (const Offer& offer : offers) {
      // The comparison is strict, so at equal prices the earlier offer in the array wins.
      if (Usable(offer.button) && (!best || offer.price < best->price)) best = &offer;
    }
  }
  if (!best) return false;
  const auto* rect = best->button->gameObject().Get<Platform::RectTransform>();
  if (!rect) return false;
  const Platform::Vector2 point = ScreenCentre(*rect);
  Say("buys " + std::string(best->name) + " for " + std::to_string(best->price) + " at " +
      PointText(point) + CoverNote(*best->button, point));
  return Tap(point);
}

}  // namespace App
