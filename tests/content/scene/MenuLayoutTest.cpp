// The shipped interface layout on screens of several shapes: every button a
// state shows takes a tap at its centre, the HUD pieces stay on screen and
// apart, the upgrade panel stays in the lowest quarter and only exists in play, and
// touches that miss the buttons during play fall through to the joystick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/ui/FingerActor.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/camera/Rect.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ClickTarget.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerDispatcher.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace {

using Platform::Rect;
using Platform::Vector2;

struct ShippedGame {
  ShippedGame(int width, int height) {
    Platform::Screen::Of(world).Resize(width, height);
    world.LoadFirstScene([&](Platform::World& w) { Content::PermanentScene::Build(w, content); });
    world.Step();
    menus = world.FindFirst<GameUiActor>();
  }
  // The rectangle in screen pixels (the canvas is an overlay).
  static Rect OnScreen(const Platform::Component& c) {
    const auto corners = c.gameObject().Get<Platform::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  static Vector2 Centre(const Platform::Component& c) {
    const Rect r = OnScreen(c);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The object that would take a tap at the point, or null.
  Platform::GameObject* TakerAt(Vector2 point) {
    const Platform::PointerHit hit = Platform::PointerDispatcher::Of(world).Raycast(world, point);
    return Platform::PointerDispatcher::GetEventHandler<Platform::ClickTarget>(hit.gameObject);
  }
  // The menu graphic hit at the point, or null: a point where nothing of the
  // menus is hit goes to the steering joystick under them.
  Platform::GameObject* GraphicAt(Vector2 point) {
    Platform::GameObject* hit =
        Platform::PointerDispatcher::Of(world).Raycast(world, point).gameObject;
    for (const Platform::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
      if (t->gameObject().name() == "MenuLayer") return hit;
    }
    return nullptr;
  }
  void Tap(Vector2 point) {
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::PointerDown(point));
    world.Step();
    input.Queue(Platform::InputEvent::PointerUp(point));
    world.Step();
    world.Step();
  }

  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  GameUiActor* menus = nullptr;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
bool Inside(const Rect& r, float width, float height) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{1080, 1920}, {540, 960}, {1170, 2532}, {1200, 1600},
                                   {1280, 720},  {300, 300}, {3840, 2160}, {200, 150}};

bool Related(const Platform::Transform& a, const Platform::Transform& b) {
  for (const Platform::Transform* t = &a; t; t = t->parent())
    if (t == &b) return true;
  for (const Platform::Transform* t = &b; t; t = t->parent())
    if (t == &a) return true;
  return false;
}

// The joystick's touch area lies under the whole lower screen on purpose
// (a touch that misses the buttons steers); only the menus' pieces count.
bool InMenus(const Platform::Component& c) {
  for (const Platform::Transform* t = &c.transform(); t; t = t->parent())
    if (t->gameObject().name() == "MenuLayer") return true;
  return false;
}

// Every drawn piece of the menus against every button: a button overlaps no
// piece outside itself (its own caption and the backdrop it sits on aside)
// and lies wholly on the screen. Gives what is wrong, one line each.
std::string ButtonClashes(ShippedGame& game, const ScreenSize& screen) {
  std::string clashes;
  const auto graphics = game.world.FindAll<Platform::Graphic>();
  for (const Platform::Button* button : game.world.FindAll<Platform::Button>()) {
    const Rect r = game.OnScreen(*button);
    if (!Inside(r, static_cast<float>(screen.width), static_cast<float>(screen.height)))
      clashes += button->name() + " leaves the screen\n";
    for (const Platform::Graphic* g : graphics) {
      if (Related(button->transform(), g->transform()) || !InMenus(*g)) continue;
      if (Overlap(r, game.OnScreen(*g))) clashes += button->name() + " covers " + g->name() + "\n";
    }
  }
  return clashes;
}

TEST(MenuLayoutTest, EveryStateShowsButtonsThatTakeATapAtTheirCentre) {
  for (const ScreenSize screen : kScreens) {
    ShippedGame game(screen.width, screen.height);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    GameUiActor& m = *game.menus;
    // Home: "tap to play", no button to find, and no upgrade panel yet.
    EXPECT_FALSE(m.btn_Play->gameObject().IsActiveInTree()) << size;
    EXPECT_FALSE(m.powerButton->gameObject().IsActiveInTree()) << size;
    EXPECT_EQ(game.TakerAt(game.Centre(*m.btn_Play)), nullptr) << size;

    game.Tap(game.Centre(*m.btn_Play));
    ASSERT_TRUE(Vantorel::Managers::GameManager::Instance()->IsGameStarted()) << size;
    ASSERT_TRUE(m.menu_InGame->IsActiveSelf()) << size;
    std::vector<Rect> hud = {game.OnScreen(*m.txt_Level), game.OnScreen(*m.txtCurrency),
                             game.OnScreen(*m.progressImage)};
    for (Platform::Button* button :
         {m.powerButton.Get(), m.widthButton.Get(), m.incomeButton.Get()}) {
      EXPECT_EQ(game.TakerAt(game.Centre(*button)), &button->gameObject())
          << size << " " << button->name();
      const Rect r = game.OnScreen(*button);
      EXPECT_LT(r.y + r.height, screen.height * 0.25f) << size << " " << button->name() << " low";
      hud.push_back(r);
    }
    for (size_t i = 0; i < hud.size(); ++i) {
      EXPECT_TRUE(Inside(hud[i], screen.width, screen.height)) << size << " piece " << i;
      for (size_t j = i + 1; j < hud.size(); ++j) {
        EXPECT_FALSE(Overlap(hud[i], hud[j])) << size << " pieces " << i << " and " << j;
      }
    }
    // Between the buttons and over the city, touches reach no menu object.
    const Rect power = game.OnScreen(*m.powerButton);
    const Rect width = game.OnScreen(*m.widthButton);
    const Vector2 gap{(power.x + power.width + width.x) / 2, power.y + power.height / 2};
    EXPECT_EQ(game.GraphicAt(gap), nullptr) << size;
    EXPECT_EQ(game.GraphicAt({screen.width / 2.0f, screen.height / 2.0f}), nullptr) << size;

    Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete();
    game.world.StepFrames(2);
    ASSERT_TRUE(m.menu_Success->IsActiveSelf()) << size;
    EXPECT_EQ(game.TakerAt(game.Centre(*m.btn_Continue)), &m.btn_Continue->gameObject()) << size;
    EXPECT_TRUE(Inside(game.OnScreen(*m.btn_Continue), screen.width, screen.height)) << size;
    // Off the button the dimmed screen swallows the touch: nothing steers.
    EXPECT_NE(game.GraphicAt({screen.width / 2.0f, screen.height * 0.9f}), nullptr) << size;
    EXPECT_EQ(game.TakerAt({screen.width / 2.0f, screen.height * 0.9f}), nullptr) << size;
  }
}

// On every shape, from a phone to a 4K monitor and a tiny window, in play
// and on both result screens.
TEST(MenuLayoutTest, NoButtonOverlapsAnotherPieceAndAllStayOnScreen) {
  for (const ScreenSize screen : kScreens) {
    ShippedGame game(screen.width, screen.height);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    EXPECT_EQ(ButtonClashes(game, screen), "") << size << " home";
    game.Tap({screen.width / 2.0f, screen.height / 2.0f});
    ASSERT_TRUE(game.menus->menu_InGame->IsActiveSelf()) << size;
    EXPECT_EQ(ButtonClashes(game, screen), "") << size << " in play";
    Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete();
    game.world.StepFrames(2);
    ASSERT_TRUE(game.menus->menu_Success->IsActiveSelf()) << size;
    EXPECT_EQ(ButtonClashes(game, screen), "") << size << " success";
  }
}

TEST(MenuLayoutTest, LabelsStartReadableAndTheHandIsNeverHit) {
  ShippedGame game(540, 960);
  GameUiActor& m = *game.menus;
  EXPECT_EQ(m.txt_Level->text(), "LEVEL 1");
  EXPECT_EQ(m.txtCurrency->text(), "100");
  EXPECT_EQ(m.textLevel->text(), "1");
  EXPECT_FLOAT_EQ(m.progressImage->fillAmount(), 0.0f);
  EXPECT_GE(m.txt_Level->fontSize(), 90);
  auto* hand = game.world.FindFirst<Game::Actors::FingerActor>();
  ASSERT_NE(hand, nullptr);
  EXPECT_FALSE(hand->finger->IsActiveSelf()) << "hidden until key B";
  hand->finger->SetActive(true);
  game.world.Step();
  EXPECT_FALSE(hand->finger->Get<Platform::Image>()->raycastTarget());
}

}  // namespace
