/*
 * Connects the game's events to the labels, the progress bar and the three upgrade buttons.
 * MB_Listen ties the handlers to the game, data and level managers; the start events and the
 * purchases add steps to running prices kept here, while gold and levels are read afresh from
 * DataManager's records. A price change is followed by CheckButtonAvailability and then
 * UpdateButtons, so buttons and labels show the new state. A purchase keeps a fixed order: buy the
 * level, charge the old price, raise the price, refresh.
 */
#include "game/ui/GameUiActor.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "base/flow/GameData.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/GameSettings.hpp"
#include "game/economy/SaturatingInt.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/NumberText.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

using Game::GlobalVariables::CustomManagerEvents;
using Game::Managers::DataManager;
using Game::Managers::SettingsManager;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

// trunc(costByLevel * level) in float arithmetic, as an int32. The tuning is
// content: a product beyond the int32 range (or not a number) is held at the
// range's edge (or 0) instead of being undefined.
std::int32_t TruncatedProduct(float costByLevel, std::int32_t level) {
  // The fraction is dropped towards zero: 2.5 a level at level 3 gives 7.5, so 7. Levels above
  // 2^24 may already be rounded when they become a float.
  const float product = costByLevel * static_cast<float>(level);
  if (std::isnan(product)) return 0;
  // The bound is 2^31 because the largest int32, 2^31 - 1, has no exact float; a product that
  // passes both range tests can be cast without overflow.
  if (product >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (product <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(product);
}

// Sums held at the int32 range's edges: a price that grew past what any gold
// can pay stays unaffordable instead of wrapping to a small number.
using Game::Helpers::SaturatingAdd;

// Adds one step to a price in place; it does not work the price out from scratch. With a base of
// 10, 2.5 a level, level 3 and a running price of 20, the step is 10 + 7 = 17 and the price
// becomes 37. Calling it twice for one event would therefore charge the step twice.
void RaisePrice(std::int32_t& runningCost, std::int32_t baseCost, float costByLevel,
                std::int32_t level) {
  const std::int32_t step = SaturatingAdd(baseCost, TruncatedProduct(costByLevel, level));
  runningCost = SaturatingAdd(runningCost, step);
}

void SetText(const Platform::Ref<Platform::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// A reference that is not set is skipped, so a scene may leave out a button without breaking the
// others.
void SetInteractable(const Platform::Ref<Platform::Button>& button, bool value) {
  if (button) button->SetInteractable(value);
}

// "LVL n" counts from 1; in 64 bits, so the last level a counter holds still
// has a number.
std::string LevelLabel(std::int32_t level) {
  return "LVL " + std::to_string(static_cast<std::int64_t>(level) + 1);
}

// A kind is complete at its maximum, and also past it: a store edited beyond
// the price table must not sell levels the tuning never planned.
bool IsComplete(std::int32_t level, std::int32_t maxLevel) {
  return level >= maxLevel;
}

}  // namespace

const GameSettings& GameUiActor::settings() const {
  return SettingsManager::GameSettings();
}

// The same calls serve for subscribing and unsubscribing, chosen by status, so a handler added
// here is also removed here. A manager that has no instance at the time is passed over.
void GameUiActor::MB_Listen(bool status) {
  UiActor::MB_Listen(status);
  using Self = GameUiActor;
  if (GameManager* game = GameManager::Instance()) {
    // The base class's handler of the same name is visible here too, so the cast is needed to pick
    // the overload with the const payload.
    game->SetSubscribed(
        status, "GameStatus_Init",
        Subscription<GameManager>(
            this, static_cast<void (Self::*)(const Arguments&)>(&Self::GameStatus_Init)));
    game->SetSubscribed(status, "BtnClick_Play",
                        Subscription<GameManager>(this, &Self::OnGameStarted));
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &Self::OnPlayStarted));
  }
  if (DataManager* data = DataManager::Instance()) {
    data->SetSubscribed(status, "ShowCurrency",
                        Subscription<DataManager>(this, &Self::OnUiCurrencyShow));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, CustomManagerEvents::OnProgressUpdate,
                          Subscription<LevelManager>(this, &Self::UpdateProgressBar));
  }
}

void GameUiActor::GameStatus_Init(const Arguments& args) {
  const auto* data = args.Get<const Vantorel::Entities::GameData*>(0);
  // Level counts from 0 in the data, so 0 is shown as "1"; a null payload leaves the label as it
  // was.
  if (data) SetText(textLevel, std::to_string(data->Level + 1));
}

// The label takes its number from the event's first argument, an int32, while the button check
// reads the gold from the currency record.
void GameUiActor::OnUiCurrencyShow(Arguments& arguments) {
  SetText(txtCurrency, std::to_string(arguments.Get<std::int32_t>(0)));
  CheckButtonAvailability();
  UpdateButtons();
}

void GameUiActor::OnGameStarted(Arguments&) {
  RecomputeAllPrices();
}

void GameUiActor::OnPlayStarted(Arguments&) {
  // The flag matters because a recompute adds to the prices: running it again after
  // "BtnClick_Play" would raise all three by a second step for the same start.
  if (!pricesComputed_) RecomputeAllPrices();
}

// Each call moves every price up by one step at its current level. The prices must be raised
// before the last two calls, which read them.
void GameUiActor::RecomputeAllPrices() {
  UpdatePowerButtonCost();
  UpdateRangeButtonCost();
  UpdateIncomeButtonCost();
  pricesComputed_ = true;
  CheckButtonAvailability();
  UpdateButtons();
}

// The log shows the price before the step is added. Without a player record the price stays
// unchanged.
void GameUiActor::UpdatePowerButtonCost() {
  // "powercost<n>", with no separator: a log line kept as it stands.
  Platform::Debug::Log("powercost" + std::to_string(powerUpgradeCost));
  const DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData()) return;
  const GameSettings& s = settings();
  RaisePrice(powerUpgradeCost, s.PowerUpgradeBaseCost, s.PowerUpgradeCostByLevel,
             data->PlayerData()->powerUpgradeLevel);
}

void GameUiActor::UpdateRangeButtonCost() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData()) return;
  const GameSettings& s = settings();
  RaisePrice(widthUpgradeCost, s.WidthUpgradeBaseCost, s.WidthUpgradeCostByLevel,
             data->PlayerData()->widthUpgradeLevel);
}

void GameUiActor::UpdateIncomeButtonCost() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData()) return;
  const GameSettings& s = settings();
  RaisePrice(incomeUpgradeCost, s.IncomeUpgradeBaseCost, s.IncomeUpgradeCostByLevel,
             data->PlayerData()->incomeUpgradeLevel);
}

// With either record absent the buttons keep the state they had. Gold equal to the price is enough
// to buy, and a kind at its maximum stays off however much gold there is.
void GameUiActor::CheckButtonAvailability() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData() || !data->CurrencyData()) return;
  const ::PlayerData& player = *data->PlayerData();
  const std::int32_t gold = data->CurrencyData()->Gold;
  const GameSettings& s = settings();
  SetInteractable(powerButton, gold >= powerUpgradeCost &&
                                   !IsComplete(player.powerUpgradeLevel, s.PowerMaxLevel));
  SetInteractable(widthButton, gold >= widthUpgradeCost &&
                                   !IsComplete(player.widthUpgradeLevel, s.WidthMaxLevel));
  SetInteractable(incomeButton, gold >= incomeUpgradeCost &&
                                    !IsComplete(player.incomeUpgradeLevel, s.IncomeMaxLevel));
}

// Writes the plain numbers first and then replaces both labels of a completed kind with "MAX", so
// the second half must stay after the first. Gold plays no part here.
void GameUiActor::UpdateButtons() {
  const DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData()) return;
  const ::PlayerData& player = *data->PlayerData();
  SetText(powerLevelText, LevelLabel(player.powerUpgradeLevel));
  SetText(widthLevelText, LevelLabel(player.widthUpgradeLevel));
  SetText(incomeLevelText, LevelLabel(player.incomeUpgradeLevel));
  SetText(powerCostText, std::to_string(powerUpgradeCost));
  SetText(widthCostText, std::to_string(widthUpgradeCost));
  SetText(incomeCostText, std::to_string(incomeUpgradeCost));
  const GameSettings& s = settings();
  if (IsComplete(player.powerUpgradeLevel, s.PowerMaxLevel)) {
    SetText(powerCostText, "MAX");
    SetText(powerLevelText, "MAX");
  }
  if (IsComplete(player.widthUpgradeLevel, s.WidthMaxLevel)) {
    SetText(widthCostText, "MAX");
    SetText(widthLevelText, "MAX");
  }
  if (IsComplete(player.incomeUpgradeLevel, s.IncomeMaxLevel)) {
    SetText(incomeCostText, "MAX");
    SetText(incomeLevelText, "MAX");
  }
}

// The two tweens run one after the other, so the whole animation lasts upSeconds + downSeconds:
// 0.3 s for Power and Income, 0.1 s for Width.
void GameUiActor::PlayPressAnimation(Platform::Button* button, float upSeconds, float downSeconds) {
  if (!button) return;
  Platform::Ref<Platform::Transform> target(button->transform());
  Platform::Tweens::NewSequence()
      .Append(Platform::Tweens::Scale(target, 1.1f, upSeconds).WithEase(Platform::Ease::Linear))
      .Append(Platform::Tweens::Scale(target, 1.0f, downSeconds).WithEase(Platform::Ease::Linear));
}

// An example with a base of 10 and 2.5 a level: one play start at level 0 makes the price 10. The
// click buys level 1, charges 10, then adds 10 + trunc(2.5) = 12, so the next level costs 22.
void GameUiActor::OnPowerButtonClick() {
  if (auto* vibration = Vantorel::Managers::VibrationManager::Instance()) {
    vibration->TriggerMediumImpact();
  }
  PlayPressAnimation(powerButton.Get(), 0.2f, 0.1f);
  Platform::Debug::Log("Power button");
  DataManager* data = DataManager::Instance();
  if (!data) return;
  if (!data->PlayerData()) return;
  // The gold is taken only for a level actually bought (a counter at its
  // limit stays where it is).
  const std::int32_t before = data->PlayerData()->powerUpgradeLevel;
  data->PowerUpgrade();
  // The charge has to come before the price is raised, or the player would pay the next level's
  // price for this one.
  if (data->PlayerData()->powerUpgradeLevel != before) data->SubstractCurrency(powerUpgradeCost);
  UpdatePowerButtonCost();
  // Runs after both the charge and the raise, as the gold left may no longer cover the new price.
  CheckButtonAvailability();
  UpdateButtons();
}

void GameUiActor::OnWidthButtonClick() {
  if (auto* vibration = Vantorel::Managers::VibrationManager::Instance()) {
    vibration->TriggerMediumImpact();
  }
  PlayPressAnimation(widthButton.Get(), 0.05f, 0.05f);
  // The Width button logs "Capacity button": a log line kept as it stands.
  Platform::Debug::Log("Capacity button");
  DataManager* data = DataManager::Instance();
  if (!data) return;
  if (!data->PlayerData()) return;
  // The level is copied before the upgrade because the record is changed in place; comparing
  // afterwards is how a purchase is recognised.
  const std::int32_t before = data->PlayerData()->widthUpgradeLevel;
  data->WidthUpgrade();
  if (data->PlayerData()->widthUpgradeLevel != before) data->SubstractCurrency(widthUpgradeCost);
  UpdateRangeButtonCost();
  CheckButtonAvailability();
  UpdateButtons();
}

void GameUiActor::OnIncomeButtonClick() {
  if (auto* vibration = Vantorel::Managers::VibrationManager::Instance()) {
    vibration->TriggerMediumImpact();
  }
  PlayPressAnimation(incomeButton.Get(), 0.2f, 0.1f);
  Platform::Debug::Log("Income button");
  DataManager* data = DataManager::Instance();
  if (!data || !data->PlayerData()) return;
  const std::int32_t before = data->PlayerData()->incomeUpgradeLevel;
  // Income changes nothing visible, so nobody is told.
  data->PlayerData()->UpgradeIncome();
  if (data->PlayerData()->incomeUpgradeLevel != before) data->SubstractCurrency(incomeUpgradeCost);
  // The step uses the level as it stands after the purchase, so this must follow the upgrade
  // above.
  UpdateIncomeButtonCost();
  CheckButtonAvailability();
  UpdateButtons();
}

void GameUiActor::UpdateProgressBar(Arguments& args) {
  // Killed where it stands: the next fill starts from the bar's current look.
  progressTween.Kill(false);
  const float v = args.Get<float>(0);
  // "progress update<v>" and "Completed<v>": log lines kept as they stand.
  Platform::Debug::Log("progress update" + Platform::ShortestText(v));
  // Without an image the earlier fill has still been stopped and the share logged; only the new
  // tween is left out.
  if (!progressImage) return;
  Platform::Ref<Platform::Image> image = progressImage;
  // The handle is kept so that the next update can stop this fill. The callback holds its own copy
  // of the image reference instead of this actor, and tests it because the image may be gone when
  // the fill ends.
  progressTween =
      Platform::Tweens::Fill(*progressImage, v, 0.2f)
          .WithEase(Platform::Ease::Linear)
          .Then([image] {
            if (image)
              Platform::Debug::Log("Completed" + Platform::ShortestText(image->fillAmount()));
          });
}
