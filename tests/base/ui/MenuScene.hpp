#pragma once
// A small scene for the menu tests: the flow managers, an overlay canvas
// (1080 x 1920 on a 1080 x 1920 screen, so a canvas unit is a pixel) with
// the six menu objects of a UiActor and its three buttons, and helpers that
// tap the screen through the input service, as a player would.
#include <functional>
#include <string>
#include <vector>

#include "base/services/VibrationManager.hpp"
#include "base/ui/UiActor.hpp"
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

namespace MenuTest {

using FlowTest::TestLevel;
using Vantorel::Helpers::MenuType;

// The slots are the actor's own business; tests read them.
class TestUiActor : public Vantorel::Actors::UiActor {
 public:
  using UiActor::SelectedChild;
  using UiActor::SelectedMenu;
  using UiActor::SelectedSubMenu;
};

struct MenuSceneOptions {
  bool playButtonShown = false;
  Vantorel::Helpers::OnOffSwitch showStartButton = Vantorel::Helpers::OnOffSwitch::Off;
  const char* storedGameData = nullptr;
  // Extra objects, made in the same activation batch (a camera).
  std::function<void(Platform::World&)> extra;
};

inline MenuSceneOptions WithPlayButton() {
  MenuSceneOptions options;
  options.playButtonShown = true;
  return options;
}
inline MenuSceneOptions WithStoredProgress(const char* json) {
  MenuSceneOptions options;
  options.storedGameData = json;
  return options;
}

struct MenuScene {
  // Built, not started: the first Step runs the start-up.
  explicit MenuScene(MenuSceneOptions options = {}) {
    world.LoadFirstScene([&](Platform::World& w) {
      if (options.storedGameData) {
        Platform::Preferences::Set("__ENTITY(GameData)#default", options.storedGameData);
      }
      w.CreateGameObject("AnalyticsManager").AddComponent<FlowTest::AnalyticsManager>();
      w.CreateGameObject("VibrationManager").AddComponent<Vantorel::Managers::VibrationManager>();
      levels = &w.CreateGameObject("LevelManager").AddComponent<FlowTest::LevelManager>();
      levels->orderedLevels = {first, second};
      game = &w.CreateGameObject("GameManager").AddComponent<FlowTest::GameManager>();
      game->showStartButton = options.showStartButton;
      if (options.extra) options.extra(w);
      BuildMenus(w, options.playButtonShown);
    });
  }

  // A panel object that fills the canvas.
  Platform::GameObject& Panel(const std::string& name) {
    Platform::GameObject& o = world.CreateGameObject(name, &canvas->transform());
    auto& rect = Platform::RectTransform::Of(o);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return o;
  }
  // A 300 x 200 button centred at the screen pixel.
  Platform::Button& MakeButton(const std::string& name, Platform::GameObject& parent,
                               Platform::Vector2 centre) {
    Platform::GameObject& o = world.CreateGameObject(name, &parent.transform());
    auto& rect = Platform::RectTransform::Of(o);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({300, 200});
    rect.SetAnchoredPosition(centre);
    o.AddComponent<Platform::Image>();
    return o.AddComponent<Platform::Button>();
  }

  void BuildMenus(Platform::World& w, bool playButtonShown) {
    canvas = &w.CreateGameObject("Canvas").AddComponent<Platform::Canvas>();
    canvas->SetReferenceSize({1080, 1920});
    Platform::GameObject& home = Panel("Home");
    Platform::GameObject& inGame = Panel("InGame");
    Platform::GameObject& success = Panel("Success");
    Platform::GameObject& fail = Panel("Fail");
    Platform::GameObject& header = Panel("Header");
    Platform::GameObject& effect = w.CreateGameObject("Effect");
    Platform::Button& play = MakeButton("Play", home, kButtonPoint);
    play.gameObject().SetActive(playButtonShown);
    Platform::Button& next = MakeButton("Continue", success, kButtonPoint);
    Platform::Button& retry = MakeButton("Retry", fail, kButtonPoint);
    Platform::GameObject& label = w.CreateGameObject("Level", &header.transform());
    Platform::Text& text = label.AddComponent<Platform::Text>();

    menus = &w.CreateGameObject("Menus").AddComponent<TestUiActor>();
    menus->menu_Home = home;
    menus->menu_InGame = inGame;
    menus->menu_Success = success;
    menus->menu_Fail = fail;
    menus->pnl_Header = header;
    menus->obj_LevelCompleted = effect;
    menus->btn_Play = play;
    menus->btn_Continue = next;
    menus->btn_Retry = retry;
    menus->txt_Level = text;
  }

  // The six objects the menus show and hide that are shown now, in field
  // order: "Home Header".
  std::string Visible() const {
    std::string shown;
    for (const auto* o : {&menus->menu_Home, &menus->menu_InGame, &menus->menu_Success,
                          &menus->menu_Fail, &menus->pnl_Header, &menus->obj_LevelCompleted}) {
      if (!(*o)->IsActiveSelf()) continue;
      if (!shown.empty()) shown += ' ';
      shown += (*o)->name();
    }
    return shown;
  }

  // A press and a release at the pixel, both in the next frame.
  void Tap(Platform::Vector2 point) {
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::PointerDown(point));
    input.Queue(Platform::InputEvent::PointerUp(point));
    world.Step();
  }
  void Steps(int frames) { world.StepFrames(frames); }
  void Finish(bool success, float delay) {
    FlowTest::LevelManager::Instance()->levelActor->FinishLevel(success, delay);
  }
  int Count(const std::string& summary) const {
    int n = 0;
    for (const std::string& s : analytics.Summaries()) n += s == summary;
    return n;
  }

  static constexpr Platform::Vector2 kButtonPoint{540, 500};
  static constexpr Platform::Vector2 kEmptyPoint{200, 1500};

  std::shared_ptr<TestLevel> first = TestLevel::Make("First");
  std::shared_ptr<TestLevel> second = TestLevel::Make("Second");
  Platform::CapturingLogSink log;
  Platform::RecordingAnalyticsSink analytics;
  Platform::RecordingHapticsSink haptics;
  Platform::World world;
  FlowTest::GameManager* game = nullptr;
  FlowTest::LevelManager* levels = nullptr;
  Platform::Canvas* canvas = nullptr;
  TestUiActor* menus = nullptr;
};

}  // namespace MenuTest
