// The menu panels: what is shown in each game state, the three panel slots,
// the level label, the result menu's delay, tap-to-play, and the button
// pushes with their analytics and haptics, all driven by taps on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MenuScene.hpp"

namespace {

using MenuTest::MenuScene;
using MenuTest::MenuSceneOptions;
using MenuTest::MenuType;

struct Step {
  const char* what;
  std::function<void(MenuScene&)> action;
  const char* shown;
};

void RunSteps(MenuScene& scene, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (step.action) step.action(scene);
    EXPECT_EQ(scene.Visible(), step.shown) << step.what;
  }
}

TEST(UiActorTest, PanelsFollowTheGameStates) {
  MenuScene scene(MenuTest::WithPlayButton());
  const auto tap = [](MenuScene& s) { s.Tap(MenuScene::kButtonPoint); };
  const auto frame = [](MenuScene& s) { s.Steps(1); };
  RunSteps(scene,
           {
               {"creation", nullptr, ""},
               {"GameStatus_Init", frame, "Home Header"},
               {"play pressed: start comes a frame later", tap, "Home Header"},
               {"GameStatus_Start", frame, "InGame Header"},
               {"won, 0.5 s delay", [](MenuScene& s) { s.Finish(true, 0.5f); }, "InGame Header"},
               {"inside the delay", [](MenuScene& s) { s.Steps(20); }, "InGame Header"},
               {"after the delay", [](MenuScene& s) { s.Steps(12); }, "Success Effect"},
               {"continue: restart, init, start at once", tap, "Home Header"},
               {"next level starts", frame, "InGame Header"},
               {"lost, no delay", [](MenuScene& s) { s.Finish(false, 0); }, "InGame Header"},
               {"result from the next frame on", frame, "Fail"},
               {"retry", tap, "Home Header"},
               {"playing again", frame, "InGame Header"},
           });
  EXPECT_EQ(scene.menus->txt_Level->text(), "LEVEL 2");
}

// With the start button on, continue leads back to the home menu, which
// waits for a new tap, whether it shows a play button or is "tap to play":
// the tap on continue itself does not start the next level.
TEST(UiActorTest, WithTheStartButtonOnContinueWaitsAtHome) {
  for (bool playButtonShown : {true, false}) {
    MenuSceneOptions options = MenuTest::WithPlayButton();
    options.playButtonShown = playButtonShown;
    options.showStartButton = Vantorel::Helpers::OnOffSwitch::On;
    MenuScene scene(options);
    scene.Steps(1);
    scene.Tap(MenuScene::kButtonPoint);
    scene.Finish(true, 0);
    scene.Steps(2);
    ASSERT_EQ(scene.Visible(), "Success Effect");
    scene.Tap(MenuScene::kButtonPoint);
    scene.Steps(5);
    // The header is back, the effect gone, and the home menu names the next level.
    EXPECT_EQ(scene.Visible(), "Home Header") << playButtonShown;
    EXPECT_EQ(scene.menus->txt_Level->text(), "LEVEL 2");
    EXPECT_FALSE(scene.game->IsGameStarted()) << playButtonShown;
    scene.Tap(MenuScene::kButtonPoint);
    EXPECT_TRUE(scene.game->IsGameStarted()) << playButtonShown;
  }
}

// A restart while the result menu is still waiting (back to the menu from
// the success screen, raised here during the delay) calls the result menu
// off: it must not open over the next level.
TEST(UiActorTest, ARestartCallsOffAPendingResultMenu) {
  MenuSceneOptions options;
  FlowTest::Recorder* buttons = nullptr;
  options.extra = [&buttons](Platform::World& w) {
    buttons = &w.CreateGameObject("Buttons").AddComponent<FlowTest::Recorder>();
  };
  MenuScene scene(options);
  scene.Steps(1);
  scene.Tap(MenuScene::kEmptyPoint);
  scene.Steps(1);
  scene.Finish(true, 0.5f);
  scene.Steps(5);
  FlowTest::FlowScene::Push(*buttons, "BtnClick_SuccessBackToMenu");
  scene.Steps(60);
  EXPECT_EQ(scene.Visible(), "InGame Header");
  EXPECT_EQ(scene.menus->txt_Level->text(), "LEVEL 2");
}

// Each row opens or hides panels and lists what is shown and what each
// slot holds afterwards.
TEST(UiActorTest, PanelSlotsCloseWhatTheyReplace) {
  MenuScene scene;
  scene.Steps(1);
  std::map<std::string, Platform::GameObject*> panels;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    panels[name] = &scene.Panel(name);
    panels[name]->SetActive(false);
  }
  scene.menus->HidePanel(MenuType::Menu);  // the home menu
  auto open = [&](const char* name, MenuType type) {
    return [&, name, type](MenuScene& s) { s.menus->OpenPanel(panels[name], type); };
  };
  auto state = [&] {
    std::string text;
    for (const auto& [name, panel] : panels) {
      if (panel->IsActiveSelf()) text += name;
    }
    auto slot = [](const Platform::Ref<Platform::GameObject>& r) {
      return r ? r->name() : std::string("-");
    };
    return text + " menu=" + slot(scene.menus->SelectedMenu) +
           " sub=" + slot(scene.menus->SelectedSubMenu) +
           " child=" + slot(scene.menus->SelectedChild);
  };
  struct Row {
    const char* what;
    std::function<void(MenuScene&)> action;
    const char* expected;
  };
  const std::vector<Row> rows = {
      {"menu", open("A", MenuType::Menu), "A menu=A sub=- child=-"},
      {"sub-menu over it", open("B", MenuType::SubMenu), "AB menu=A sub=B child=-"},
      {"child over both", open("C", MenuType::Child), "ABC menu=A sub=B child=C"},
      {"a child replaces the child", open("D", MenuType::Child), "ABD menu=A sub=B child=D"},
      {"a sub-menu closes child and sub-menu", open("E", MenuType::SubMenu),
       "AE menu=A sub=E child=-"},
      {"an unknown kind is a child", open("C", static_cast<MenuType>(7)),
       "ACE menu=A sub=E child=C"},
      {"a menu closes everything", open("F", MenuType::Menu), "F menu=F sub=- child=-"},
      {"the same menu again stays open", open("F", MenuType::Menu), "F menu=F sub=- child=-"},
  };
  for (const Row& row : rows) {
    row.action(scene);
    EXPECT_EQ(state(), row.expected) << row.what;
  }
  EXPECT_FALSE(scene.menus->HidePanel(MenuType::SubMenu)) << "empty slot";
  EXPECT_FALSE(scene.menus->HidePanel(static_cast<MenuType>(7))) << "not a slot";
  EXPECT_EQ(state(), "F menu=F sub=- child=-");
  EXPECT_TRUE(scene.menus->HidePanel(MenuType::Menu));
  EXPECT_EQ(state(), " menu=- sub=- child=-");
}

TEST(UiActorTest, TheLevelLabelCountsFromOne) {
  const std::pair<const char*, const char*> cases[] = {{R"({"Level":0})", "LEVEL 1"},
                                                       {R"({"Level":41})", "LEVEL 42"}};
  for (const auto& [stored, label] : cases) {
    MenuScene scene(MenuTest::WithStoredProgress(stored));
    scene.Steps(1);
    EXPECT_EQ(scene.menus->txt_Level->text(), label) << stored;
    EXPECT_EQ(scene.Visible(), "Home Header") << stored;
  }
}

// Tap to play: with the play button switched off, the first press anywhere
// while ready starts play exactly once; with it on, only the button does;
// no tap starts anything while playing or on a result screen.
TEST(UiActorTest, TapAnywhereStartsPlayOnceAndOnlyWhileReady) {
  MenuScene scene;
  scene.Steps(1);
  // Two presses in one frame and another in the next: one start.
  auto& input = Platform::InputService::Of(scene.world);
  for (int i = 0; i < 2; ++i) {
    input.Queue(Platform::InputEvent::PointerDown(MenuScene::kEmptyPoint));
    input.Queue(Platform::InputEvent::PointerUp(MenuScene::kEmptyPoint));
  }
  scene.world.Step();
  EXPECT_TRUE(scene.game->IsGameStarted());
  scene.Tap(MenuScene::kEmptyPoint);
  scene.Steps(2);
  EXPECT_EQ(scene.Count("Design:Button:Clicked:BtnClick_Play"), 1);
  EXPECT_EQ(scene.Count("Start:Level 01"), 1);

  scene.Finish(true, 1.0f);
  scene.Tap(MenuScene::kEmptyPoint);  // during the delay
  scene.Steps(70);
  ASSERT_EQ(scene.Visible(), "Success Effect");
  scene.Tap(MenuScene::kEmptyPoint);  // on the result screen, off the button
  scene.Steps(2);
  EXPECT_EQ(scene.Count("Design:Button:Clicked:BtnClick_Play"), 1);
  EXPECT_EQ(scene.Visible(), "Success Effect");
  EXPECT_TRUE(scene.game->IsGameOver());
}

TEST(UiActorTest, AShownPlayButtonIsTheOnlyWayToStart) {
  MenuScene scene(MenuTest::WithPlayButton());
  scene.Steps(1);
  scene.Tap(MenuScene::kEmptyPoint);
  scene.Steps(2);
  EXPECT_FALSE(scene.game->IsGameStarted());
  scene.Tap(MenuScene::kButtonPoint);
  EXPECT_TRUE(scene.game->IsGameStarted());
  EXPECT_EQ(scene.Count("Design:Button:Clicked:BtnClick_Play"), 1);
}

// Every button push is reported with its own id (no level in it) and tapped
// lightly, after GameManager has acted on it.
TEST(UiActorTest, ButtonsReportTheirClickAndTap) {
  MenuScene scene(MenuTest::WithPlayButton());
  scene.Steps(1);
  scene.Tap(MenuScene::kButtonPoint);
  scene.Finish(false, 0);
  scene.Steps(2);
  scene.Tap(MenuScene::kButtonPoint);  // retry
  scene.Steps(1);
  scene.Finish(true, 0);
  scene.Steps(2);
  scene.Tap(MenuScene::kButtonPoint);  // continue
  EXPECT_EQ(scene.analytics.Summaries(),
            (std::vector<std::string>{
                "Initialize", "Start:Level 01", "Design:Button:Clicked:BtnClick_Play",
                "Fail:Level 01", "Start:Level 01", "Design:Button:Clicked:BtnClick_Retry",
                "Complete:Level 01", "Start:Level 02", "Design:Button:Clicked:BtnClick_Continue"}));
  EXPECT_EQ(scene.haptics.played,
            (std::vector<Platform::HapticPreset>(3, Platform::HapticPreset::LightImpact)));
}

}  // namespace
