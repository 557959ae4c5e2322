// The content's errors on the home screen of a window: a content folder with
// a broken level shows the panel naming the file and the level left out; the
// panel keeps clear of the header, the gear and TAP TO PLAY on every window
// shape; a tap on it dismisses it without starting play, and the next tap
// beside it plays. Clean content, and content with warnings only, show none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ContentWatch.hpp"
#include "base/flow/GameManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/ContentErrorsBuilder.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/ui/ContentErrorsPanel.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/camera/Rect.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/storage/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace {

using Platform::Rect;
using Platform::Vector2;

// A copy of the shipped content with one file written over.
struct ContentCopy {
  explicit ContentCopy(const std::string& file, const std::string& text) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(Platform::Resources::Root(), folder,
                          std::filesystem::copy_options::recursive);
    std::ofstream(folder / file, std::ios::trunc) << text;
    Platform::Resources::SetRoot(folder);
  }
  ~ContentCopy() {
    Platform::Resources::ResetRoot();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cyclone-panel-" + std::to_string(::getpid()));
};

struct HomeScreen {
  HomeScreen(int width, int height, bool watching = false) {
    Platform::Screen::Of(world).Resize(width, height);
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      panel = Content::ContentErrorsBuilder::Build(w, content);
      if (!watching) return;
      watch = &w.CreateGameObject("ContentWatch").AddComponent<App::ContentWatch>();
      watch->showErrors = true;
      watch->errorsPanel = panel;
    });
    world.Step();
    menus = world.FindFirst<GameUiActor>();
  }
  static Rect OnScreen(const Platform::GameObject& object) {
    const auto corners = object.Get<Platform::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  Rect Named(const std::string& name) {
    Platform::GameObject* object = world.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? OnScreen(*object) : Rect{};
  }
  Vector2 Centre(const std::string& name) {
    const Rect r = Named(name);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Tap(Vector2 point) {
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::PointerDown(point));
    world.Step();
    input.Queue(Platform::InputEvent::PointerUp(point));
    world.Step();
    world.Step();
  }
  bool Playing() const { return Vantorel::Managers::GameManager::Instance()->IsGameStarted(); }

  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  Game::Actors::ContentErrorsPanel* panel = nullptr;
  App::ContentWatch* watch = nullptr;
  GameUiActor* menus = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool Inside(const Rect& r, float width, float height) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}
Vector2 Centre(const Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

const char* kBrokenLevel = R"({"template": "_Downtown", "city": {"ground": )";

TEST(ContentErrorsPanelTest, ABrokenLevelIsListedWithTheLevelLeftOut) {
  const ContentCopy copy("levels/Downtown.json", kBrokenLevel);
  HomeScreen home(540, 960);
  ASSERT_NE(home.panel, nullptr);
  EXPECT_TRUE(home.panel->IsShown());
  std::string shown;
  for (const Platform::Text* text : home.panel->gameObject().FindAllInChildren<Platform::Text>())
    shown += text->text() + "\n";
  EXPECT_NE(shown.find("CONTENT ERRORS"), std::string::npos) << shown;
  EXPECT_NE(shown.find("levels/Downtown.json"), std::string::npos) << shown;
  EXPECT_NE(shown.find("LEFT OUT: Downtown"), std::string::npos) << shown;
  EXPECT_NE(shown.find("TAP HERE TO DISMISS"), std::string::npos) << shown;
  for (const std::string& line : Content::ContentErrorsBuilder::Lines(home.content))
    EXPECT_LE(line.size(), Content::ContentErrorsBuilder::kLineChars + 2) << line;
}

// The window shapes of a designer's desk and a phone, and the tiny square.
TEST(ContentErrorsPanelTest, ThePanelKeepsClearOfTheHomeScreenOnEveryShape) {
  const ContentCopy copy("levels/Downtown.json", kBrokenLevel);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {1280, 720}, {540, 960}, {300, 300}, {1080, 1920}, {1170, 2532}, {3840, 2160}}) {
    HomeScreen home(w, h);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    ASSERT_NE(home.panel, nullptr) << size;
    const Rect panel = home.Named("Panel_ContentErrors");
    EXPECT_TRUE(Inside(panel, static_cast<float>(w), static_cast<float>(h))) << size;
    for (const char* piece : {"TapToPlay", "Hint", "Btn_Settings", "Header"})
      EXPECT_FALSE(Overlap(panel, home.Named(piece))) << size << " covers " << piece;
  }
}

// One home screen at a time: the game's managers are one per run.
TEST(ContentErrorsPanelTest, ATapOnThePanelDismissesItAndTheNextTapPlays) {
  const ContentCopy copy("levels/Downtown.json", kBrokenLevel);
  for (const char* where : {"Panel_ContentErrors", "Close"}) {
    HomeScreen home(540, 960);
    ASSERT_NE(home.panel, nullptr);
    const Vector2 panel = Centre(home.Named("Panel_ContentErrors"));
    home.Tap(Centre(home.Named(where)));
    EXPECT_FALSE(home.panel->IsShown()) << where;
    EXPECT_FALSE(home.Playing()) << "the dismissing tap on " << where << " started play";
    // The home screen is a "tap to play" screen again, without a button.
    EXPECT_FALSE(home.menus->btn_Play->gameObject().IsActiveSelf()) << where;
    home.Tap(panel);  // where the panel was
    EXPECT_TRUE(home.Playing()) << where;
  }
  // Beside the panel a tap plays at once.
  HomeScreen home(540, 960);
  home.Tap(Centre(home.Named("TapToPlay")));
  EXPECT_TRUE(home.Playing());
}

TEST(ContentErrorsPanelTest, CleanContentAndWarningsAloneShowNoPanel) {
  {
    HomeScreen clean(540, 960);
    EXPECT_EQ(clean.panel, nullptr);
    EXPECT_EQ(clean.world.Find("ContentErrors"), nullptr);
  }
  // An unknown member is a warning: the tuning is used as written.
  std::ifstream in(Platform::Resources::Root() / "settings/GameSettings.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto brace = text.find('{');
  ASSERT_NE(brace, std::string::npos);
  text.insert(brace + 1, "\"Speling\": 1, ");
  const ContentCopy copy("settings/GameSettings.json", text);
  HomeScreen warned(540, 960);
  ASSERT_GT(warned.content.report.WarningCount(), 0);
  ASSERT_EQ(warned.content.report.ErrorCount(), 0);
  EXPECT_EQ(warned.panel, nullptr);
}

// --watch in a window: the panel follows the report of each reload, and a
// dismissed one comes back while the errors are still there.
TEST(ContentErrorsPanelTest, AReloadShowsTheNewReportsErrorsOrNone) {
  const auto shipped = Platform::Resources::Root() / "levels/Downtown.json";
  std::ifstream in(shipped);
  const std::string fixed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(fixed.empty()) << shipped;
  const ContentCopy copy("levels/Downtown.json", kBrokenLevel);
  HomeScreen home(540, 960, true);
  ASSERT_NE(home.panel, nullptr);
  ASSERT_NE(home.watch, nullptr);
  home.Tap(home.Centre("Panel_ContentErrors"));
  ASSERT_FALSE(home.panel->IsShown());

  // Still broken: the new report's panel is up again.
  ASSERT_TRUE(home.watch->Reload());
  home.world.StepFrames(2);
  ASSERT_TRUE(home.watch->errorsPanel);
  EXPECT_TRUE(home.watch->errorsPanel->IsShown());
  EXPECT_EQ(home.world.FindAll<Game::Actors::ContentErrorsPanel>().size(), 1u);

  // Fixed: no panel at all.
  std::ofstream(copy.folder / "levels/Downtown.json", std::ios::trunc) << fixed;
  ASSERT_TRUE(home.watch->Reload());
  home.world.StepFrames(2);
  EXPECT_FALSE(home.watch->errorsPanel);
  EXPECT_TRUE(home.world.FindAll<Game::Actors::ContentErrorsPanel>().empty());
  EXPECT_FALSE(home.Playing());
}

TEST(ContentErrorsPanelTest, LongTextIsWrappedAtSpacesAndCutWithAnEllipsis) {
  using Content::ContentErrorsBuilder;
  struct Case {
    std::string text;
    std::size_t chars;
    int lines;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"short", 10, 2, {"short"}},
      {"one two three four", 9, 2, {"one two", "three..."}},
      {"one two three", 9, 2, {"one two", "three"}},
      {"abcdefghijklmnop", 5, 2, {"abcde", "fg..."}},
      {"   ", 5, 2, {}},
      {"", 5, 2, {}},
      {"a b", 5, 0, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContentErrorsBuilder::Wrap(c.text, c.chars, c.lines), c.expected) << c.text;
}

}  // namespace
