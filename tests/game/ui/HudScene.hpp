/*
 * Builds a playable scene in one constructor and then lets a test act on it as a player would. The
 * options are written to the stored preferences and settings first, the managers and menus are
 * created in the same load callback, and one step of the world runs before the constructor
 * returns. After that, input goes in as screen taps or as a finished level, and time moves when
 * the world is stepped. Results are read back from the data manager, the actor's prices and the
 * label texts, so a test can compare what is stored with what is shown.
 */
#pragma once
// A scene for the HUD and upgrade panel tests: the flow and economy
// managers, an overlay canvas (a canvas unit is a pixel) holding a
// GameUiActor with its menus, the three upgrade buttons in the in-game menu
// at known pixels, the gold and level labels and the progress bar. Buttons
// are pressed by taps on the screen, delivered by the pointer dispatcher.
#include <memory>
#include <string>
#include <vector>

#include "base/services/VibrationManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/GameSettings.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/InputService.hpp"
#include "platform/sdk/RecordingHapticsSink.hpp"
#include "platform/storage/Preferences.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/base/FlowScene.hpp"

namespace HudTest {

using Game::Managers::DataManager;
using Vantorel::Helpers::OnOffSwitch;

// The lookups by kind below test for Power, then Width, and take whatever is left as Income, so a
// new kind needs its own branch in each of them.
enum class Kind { Power, Width, Income };
inline const char* KindName(Kind kind) {
  return kind == Kind::Power ? "Power" : kind == Kind::Width ? "Width" : "Income";
}

// Pushes on the LevelManager bus, as ProgressActor does.
class LevelPusher : public Vantorel::ManagerFramework::Actor<FlowTest::LevelManager> {
 public:
  using Actor::Push;
};

// Prices B = 100, 60, 80 plus trunc(F * level) with F = 50.5, 30.25, 10.9;
// every kind completes at level 5.
inline GameSettings TestSettings() {
  GameSettings s;
  s.PowerUpgradeBaseCost = 100;
  s.WidthUpgradeBaseCost = 60;
  s.IncomeUpgradeBaseCost = 80;
  // The factors have fractions so that truncation shows in the prices. For Power at level 1,
  // trunc(50.5) is 50, so the first purchase moves the price from 100 to 100 + 100 + 50 = 250.
  s.PowerUpgradeCostByLevel = 50.5f;
  s.WidthUpgradeCostByLevel = 30.25f;
  s.IncomeUpgradeCostByLevel = 10.9f;
  s.PowerMaxLevel = 5;
  s.WidthMaxLevel = 5;
  s.IncomeMaxLevel = 5;
  return s;
}

struct HudSceneOptions {
  GameSettings settings = TestSettings();
  std::int32_t gold = 1000;
  // Null stores no player entry, and the levels then start at 0. The text is not owned: it has to
  // stay alive until the HudScene constructor has returned.
  const char* storedPlayer = nullptr;  // PlayerData JSON
  OnOffSwitch showStartButton = OnOffSwitch::Off;
};

struct HudScene {
  explicit HudScene(HudSceneOptions options = {}) {
    // The callback captures this and the options by reference, so it has to run before the
    // constructor ends.
    world.LoadFirstScene([&](Platform::World& w) {
      // Written before the DataManager exists, so the values are in place whenever it loads them.
      Platform::Preferences::Set("__ENTITY(CurrencyData)#default",
                                 "{\"Gold\":" + std::to_string(options.gold) + "}");
      if (options.storedPlayer) {
        Platform::Preferences::Set("__ENTITY(PlayerData)#default", options.storedPlayer);
      }
      w.CreateGameObject("AnalyticsManager").AddComponent<FlowTest::AnalyticsManager>();
      w.CreateGameObject("VibrationManager").AddComponent<Vantorel::Managers::VibrationManager>();
      auto& levels = w.CreateGameObject("LevelManager").AddComponent<FlowTest::LevelManager>();
      levels.orderedLevels = {FlowTest::TestLevel::Make("First"),
                              FlowTest::TestLevel::Make("Second")};
      game = &w.CreateGameObject("GameManager").AddComponent<FlowTest::GameManager>();
      game->showStartButton = options.showStartButton;
      data = &w.CreateGameObject("DataManager").AddComponent<DataManager>();
      // The settings are copied into an object of their own, so changing the options after
      // construction does not reach the scene.
      w.CreateGameObject("SettingsManager")
          .AddComponent<Game::Managers::SettingsManager>()
          .gameSettings = std::make_shared<GameSettings>(options.settings);
      pusher = &w.CreateGameObject("Progress").AddComponent<LevelPusher>();
      BuildMenus(w);
    });
    world.Step();
  }

  // Anchors at opposite corners with no extra size stretch the panel over its whole parent.
  // Buttons inside can therefore be placed in canvas coordinates.
  Platform::GameObject& Panel(const std::string& name, Platform::Transform& parent) {
    Platform::GameObject& o = world.CreateGameObject(name, &parent);
    auto& rect = Platform::RectTransform::Of(o);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return o;
  }
  Platform::Text& Label(const std::string& name, Platform::GameObject& parent) {
    return world.CreateGameObject(name, &parent.transform()).AddComponent<Platform::Text>();
  }
  // Both anchors sit at the parent's corner, so the centre counts from there. A button reaches 150
  // to each side and 100 up and down; taps depend on these sizes.
  Platform::Button& MakeButton(const std::string& name, Platform::GameObject& parent,
                               Platform::Vector2 centre) {
    Platform::GameObject& o = world.CreateGameObject(name, &parent.transform());
    auto& rect = Platform::RectTransform::Of(o);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({300, 200});
    rect.SetAnchoredPosition(centre);
    // The image gives the button an area that the pointer can hit.
    o.AddComponent<Platform::Image>();
    return o.AddComponent<Platform::Button>();
  }

  void BuildMenus(Platform::World& w) {
    auto& canvas = w.CreateGameObject("Canvas").AddComponent<Platform::Canvas>();
    canvas.SetReferenceSize({1080, 1920});
    Platform::Transform& root = canvas.transform();
    menus = &w.CreateGameObject("Menus", &root).AddComponent<GameUiActor>();
    Platform::GameObject& home = Panel("Home", root);
    Platform::GameObject& inGame = Panel("InGame", root);
    Platform::GameObject& header = Panel("Header", root);
    Platform::GameObject& success = Panel("Success", root);
    Platform::GameObject& fail = Panel("Fail", root);
    menus->menu_Home = home;
    menus->menu_InGame = inGame;
    menus->menu_Success = success;
    menus->menu_Fail = fail;
    menus->pnl_Header = header;
    menus->obj_LevelCompleted = w.CreateGameObject("Effect");
    // Play, Continue and Retry share one point but belong to different menus, so a tap there
    // reaches the button whose menu is open.
    Platform::Button& play = MakeButton("Play", home, kContinuePoint);
    play.gameObject().SetActive(false);  // tap to play
    menus->btn_Play = play;
    menus->btn_Continue = MakeButton("Continue", success, kContinuePoint);
    menus->btn_Retry = MakeButton("Retry", fail, kContinuePoint);
    menus->txt_Level = Label("LevelLabel", header);
    menus->txtCurrency = Label("Gold", header);

    Platform::GameObject& bar = Panel("ProgressBar", inGame.transform());
    menus->progressImage = bar.AddComponent<Platform::Image>();
    // The bar covers the whole in-game panel. As a pointer target it would catch taps meant to
    // land outside the buttons.
    menus->progressImage->SetRaycastTarget(false);
    menus->progressImage->SetFillAmount(0);
    menus->textLevel = Label("LevelNumber", inGame);

    Platform::GameObject& panel = Panel("UpgradePanel", inGame.transform());
    menus->upgradePanel = panel;
    Platform::Ref<GameUiActor> actor(*menus);
    // Fills the actor's own fields through references. The button has to be assigned first,
    // because both labels become its children.
    auto bind = [&](Kind kind, Platform::Ref<Platform::Button>& button,
                    Platform::Ref<Platform::Text>& level, Platform::Ref<Platform::Text>& cost) {
      button = MakeButton(KindName(kind), panel, PointOf(kind));
      level = Label("Level", button->gameObject());
      cost = Label("Cost", button->gameObject());
      // The handler outlives this function, so it copies the kind and a Ref to the actor, and does
      // nothing once that Ref is empty.
      button->clicked().Connect([actor, kind] {
        if (!actor) return;
        if (kind == Kind::Power) actor->OnPowerButtonClick();
        if (kind == Kind::Width) actor->OnWidthButtonClick();
        if (kind == Kind::Income) actor->OnIncomeButtonClick();
      });
    };
    bind(Kind::Power, menus->powerButton, menus->powerLevelText, menus->powerCostText);
    bind(Kind::Width, menus->widthButton, menus->widthLevelText, menus->widthCostText);
    bind(Kind::Income, menus->incomeButton, menus->incomeLevelText, menus->incomeCostText);
  }

  static Platform::Vector2 PointOf(Kind kind) {
    // With buttons 300 wide, the kinds span 50 to 350, 390 to 690 and 730 to 1030, which leaves
    // gaps of 40 and no overlap.
    return {kind == Kind::Power ? 200.0f : kind == Kind::Width ? 540.0f : 880.0f, 200.0f};
  }

  // Taps, each a press and a release, all in the next frame.
  void TapAll(const std::vector<Platform::Vector2>& points) {
    auto& input = Platform::InputService::Of(world);
    // Two points queue down, up, down, up, so the second tap meets the gold and price that the
    // first one left. An empty list just advances one frame.
    for (Platform::Vector2 p : points) {
      input.Queue(Platform::InputEvent::PointerDown(p));
      input.Queue(Platform::InputEvent::PointerUp(p));
    }
    world.Step();
  }
  void Tap(Platform::Vector2 p) { TapAll({p}); }
  // A tap and no more: it buys nothing while the button is disabled or hidden, and on the home
  // screen it starts play instead.
  void Buy(Kind kind) { Tap(PointOf(kind)); }
  // Tap to play, then the frame of "GameStatus_Start".
  void Play() {
    Tap(kEmptyPoint);
    world.Step();
  }
  // Opens no menu by itself. The caller steps the world until the delay, in seconds, has passed:
  // two frames are enough for 0, while the test with 1.0 steps 60.
  void Finish(bool success, float delay) {
    FlowTest::LevelManager::Instance()->levelActor->FinishLevel(success, delay);
  }

  std::int32_t Gold() const { return data->CurrencyData()->Gold; }
  // The stored level, one less than the label shows: level 0 reads "LVL 1", and the maximum reads
  // "MAX".
  std::int32_t Level(Kind kind) const {
    const ::PlayerData& p = *data->PlayerData();
    return kind == Kind::Power   ? p.powerUpgradeLevel
           : kind == Kind::Width ? p.widthUpgradeLevel
                                 : p.incomeUpgradeLevel;
  }
  // A running price, 0 before the first play and not a function of the level alone. Power loaded
  // at level 2 costs 100 + trunc(101) = 201 after one play, but 451 when both levels were bought
  // during play.
  std::int32_t Price(Kind kind) const {
    return kind == Kind::Power   ? menus->powerUpgradeCost
           : kind == Kind::Width ? menus->widthUpgradeCost
                                 : menus->incomeUpgradeCost;
  }
  Platform::Button& ButtonOf(Kind kind) const {
    return kind == Kind::Power   ? *menus->powerButton
           : kind == Kind::Width ? *menus->widthButton
                                 : *menus->incomeButton;
  }
  // "LVL 2 / 150": the level label and the price label of the kind.
  std::string Labels(Kind kind) const {
    const auto& level = kind == Kind::Power   ? menus->powerLevelText
                        : kind == Kind::Width ? menus->widthLevelText
                                              : menus->incomeLevelText;
    const auto& cost = kind == Kind::Power   ? menus->powerCostText
                       : kind == Kind::Width ? menus->widthCostText
                                             : menus->incomeCostText;
    return level->text() + " / " + cost->text();
  }

  static constexpr Platform::Vector2 kContinuePoint{540, 900};
  // Far above the buttons, whose highest edge is at 1000, so this tap can start play without
  // pressing one.
  static constexpr Platform::Vector2 kEmptyPoint{540, 1500};

  // The sinks are declared before the world, so they are constructed first and destroyed after it,
  // and they are still there while the world shuts down.
  Platform::CapturingLogSink log;
  Platform::RecordingAnalyticsSink analytics;
  Platform::RecordingHapticsSink haptics;
  Platform::World world;
  // These four point at components created in the world and own nothing. The load callback sets
  // them.
  FlowTest::GameManager* game = nullptr;
  DataManager* data = nullptr;
  LevelPusher* pusher = nullptr;
  GameUiActor* menus = nullptr;
};

// The other options keep their defaults, and a test can still change them in the result before it
// builds the scene.
inline HudSceneOptions WithGold(std::int32_t gold, const char* storedPlayer = nullptr) {
  HudSceneOptions options;
  options.gold = gold;
  options.storedPlayer = storedPlayer;
  return options;
}

}  // namespace HudTest
