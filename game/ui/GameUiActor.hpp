#pragma once
// GameUiActor: the game's menus (UiActor) plus the heads-up display and the
// upgrade panel.
//
// HUD: the gold label follows "ShowCurrency" on the DataManager bus, the
// level number follows "GameStatus_Init" (counted from 1), and the progress
// bar's fill moves to each "OnProgressUpdate" share over 0.2 s; a new update
// kills the running fill where it stands and moves on from there.
//
// Upgrade panel: three buttons (Power, Width, Income), each with a price and
// a level label. Prices are running sums kept by this actor, never stored:
// 0 when the application starts, one step more on every "BtnClick_Play" and
// one step more (at the new level) after each purchase of that kind, where
//   step = ...UpgradeBaseCost + trunc(...UpgradeCostByLevel * level).
// A button is interactable exactly when the gold covers its price and its
// kind is not complete (level >= ...MaxLevel, shown as "MAX"); the platform's
// buttons raise no click while not interactable, and that is the only guard
// of a purchase. The price is taken after the level is bought, and only if
// it was. Gold and levels are read from DataManager's records at the
// moment they are needed, the tuning from SettingsManager.
//
// Where the panel sits decides when it can be used: the scene puts it in the
// in-game menu, which opens on "GameStatus_Start". "BtnClick_Play" computes
// the prices a frame before that event; play that starts without it has them
// computed while that event is delivered (OnPlayStarted), before the frame's
// next taps. So no tap can reach a button whose price has not been computed.
#include <cstdint>

#include "base/ui/UiActor.hpp"
#include "platform/core/Object.hpp"
#include "platform/tween/Tween.hpp"

class GameSettings;

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

class GameUiActor : public Vantorel::Actors::UiActor {
 public:
  // Set with the scene content.
  Platform::Ref<Platform::Text> txtCurrency;
  Platform::Ref<Platform::GameObject> upgradePanel;  // the buttons' panel (the scene's concern)
  Platform::Ref<Platform::Button> powerButton;
  Platform::Ref<Platform::Button> widthButton;
  Platform::Ref<Platform::Button> incomeButton;
  Platform::Ref<Platform::Text> powerCostText;
  Platform::Ref<Platform::Text> widthCostText;
  Platform::Ref<Platform::Text> incomeCostText;
  Platform::Ref<Platform::Text> powerLevelText;
  Platform::Ref<Platform::Text> widthLevelText;
  Platform::Ref<Platform::Text> incomeLevelText;
  Platform::Ref<Platform::Image> progressImage;       // fill amount 0..1 = level progress
  Platform::Ref<Platform::GameObject> tutorialPanel;  // the scene's concern
  // Running prices (see above).
  std::int32_t powerUpgradeCost = 0;
  std::int32_t widthUpgradeCost = 0;
  std::int32_t incomeUpgradeCost = 0;
  Platform::Ref<Platform::Text> textLevel;
  // The progress bar's running fill, or an inactive handle.
  Platform::Tween progressTween;

  // Bound to the buttons' clicks by the scene content. Each taps, animates
  // the button, charges the running price, buys the level and raises the
  // price.
  void OnPowerButtonClick();
  void OnWidthButtonClick();
  void OnIncomeButtonClick();

 protected:
  void MB_Listen(bool status) override;
  using UiActor::GameStatus_Init;

 private:
  // The HUD's own "GameStatus_Init" handler runs after the menus' one; it
  // takes a const payload so that it stands beside UiActor's handler
  // instead of replacing it.
  void GameStatus_Init(const Arguments& args);
  void OnGameStarted(Arguments& args);
  // Play that starts without "BtnClick_Play" (a restart with the start
  // button off, after a level that ended before play) still gets computed
  // prices before the in-game menu, and so the panel, can be used.
  void OnPlayStarted(Arguments& args);
  void OnUiCurrencyShow(Arguments& arguments);
  void UpdateProgressBar(Arguments& args);

  void CheckButtonAvailability();
  void UpdateButtons();
  void UpdatePowerButtonCost();
  // "Range" for Width: the name is kept as it stands.
  void UpdateRangeButtonCost();  // the Width price
  void UpdateIncomeButtonCost();
  void RecomputeAllPrices();
  // Scale up and back on the clicked button's object.
  static void PlayPressAnimation(Platform::Button* button, float upSeconds, float downSeconds);
  const GameSettings& settings() const;

  bool pricesComputed_ = false;
};
