// What the renderer will draw, and in which order; the fill of a progress
// bar; world-space interface seen through the main camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasRegistry.hpp"
#include "platform/ui/PointerDispatcher.hpp"
#include "platform/ui/Text.hpp"

namespace {

using namespace UiTest;

using GraphicTest = UiScene;

// Reduces graphics to their object names, keeping the order, so a failed comparison prints a
// readable list. Each pointer is dereferenced, so the input must hold no null.
std::vector<std::string> Names(const std::vector<Graphic*>& graphics) {
  std::vector<std::string> out;
  for (const Graphic* g : graphics) out.push_back(g->name());
  return out;
}

// Back to front: canvases by order (overlays last), then hierarchy order
// with parents before children; hidden objects and disabled graphics are
// not drawn.
TEST_F(GraphicTest, DrawOrderFollowsCanvasOrderThenHierarchy) {
  Canvas& hud = MakeCanvas("Hud");
  Canvas& menu = MakeCanvas("Menu");
  Canvas& world3d = MakeCanvas("Labels");
  world3d.SetRenderMode(RenderMode::WorldSpace);
  // The order 50 is above the menu's 1, yet "sign" is expected first: a world-space canvas draws
  // before the overlays, and sorting order does not lift it past them.
  world3d.SetSortingOrder(50);
  menu.SetSortingOrder(1);
  Image& panel = MakeImage("panel", hud.transform(), {0, 0}, {500, 500});
  Image& icon = MakeImage("icon", panel.transform(), {0, 0}, {50, 50});
  MakeImage("badge", panel.transform(), {0, 0}, {50, 50});
  // The icon was created before the badge; moving it last makes sibling order, not creation order,
  // decide, so "badge" comes before "icon".
  icon.transform().SetAsLastSibling();
  MakeImage("bar", hud.transform(), {0, 0}, {500, 50});
  MakeImage("hidden", hud.transform(), {0, 0}, {5, 5}).gameObject().SetActive(false);
  MakeImage("off", hud.transform(), {0, 0}, {5, 5}).SetEnabled(false);
  MakeImage("dialog", menu.transform(), {0, 0}, {5, 5});
  MakeImage("sign", world3d.transform(), {0, 0}, {5, 5});
  // The label is a child of the badge, so it must come out right after it and before the badge's
  // next sibling, the icon: a whole subtree is finished first.
  world.CreateGameObject("label", &world.Find("badge")->transform()).AddComponent<Text>();

  std::vector<Graphic*> drawn;
  CanvasRegistry::Of(world).GraphicsInDrawOrder(drawn);
  EXPECT_EQ(Names(drawn),
            (std::vector<std::string>{"sign", "panel", "badge", "label", "icon", "bar", "dialog"}));
}

TEST_F(GraphicTest, FilledImageDrawsItsFillAmountOfTheWidth) {
  struct Case {
    float amount;
    Image::OriginHorizontal origin;
    float kept;
    Rect drawn;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The 400 wide bar is centred, so it spans x from -200 to 200. A quarter is 400 * 0.25 = 100
  // units: from the left it starts at -200, from the right at 200 - 100 = 100. Amounts outside 0
  // to 1 are clamped when set, and NaN is kept as 0.
  const Case cases[] = {
      {0.25f, Image::OriginHorizontal::Left, 0.25f, {-200, -20, 100, 40}},
      {0.25f, Image::OriginHorizontal::Right, 0.25f, {100, -20, 100, 40}},
      {1.5f, Image::OriginHorizontal::Left, 1, {-200, -20, 400, 40}},
      {-0.5f, Image::OriginHorizontal::Left, 0, {-200, -20, 0, 40}},
      {nan, Image::OriginHorizontal::Left, 0, {-200, -20, 0, 40}},
  };
  Canvas& canvas = MakeCanvas();
  Image& bar = MakeImage("progress", canvas.transform(), {0, 0}, {400, 40});
  EXPECT_EQ(bar.drawnRect(), Rect(-200, -20, 400, 40)) << "simple draws the whole rect";
  bar.SetType(Image::Type::Filled);
  for (const Case& c : cases) {
    // One bar serves all cases, so each sets both origin and amount and inherits nothing from the
    // case before.
    bar.SetFillOrigin(c.origin);
    bar.SetFillAmount(c.amount);
    EXPECT_EQ(bar.fillAmount(), c.kept) << c.amount;
    EXPECT_EQ(bar.drawnRect(), c.drawn) << c.amount;
  }
}

// A world-space canvas is hit through its camera, else the main camera; with
// neither it cannot be hit.
TEST_F(GraphicTest, WorldSpaceCanvasIsHitThroughTheMainCamera) {
  Canvas& sign = MakeCanvas("Sign");
  sign.SetRenderMode(RenderMode::WorldSpace);
  sign.transform().SetPosition({0, 0, 10});
  // At this scale the 200 unit face is 200 * 0.01 = 2 world units wide.
  sign.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  int clicks = 0;
  Image& face = MakeImage("face", sign.transform(), {0, 0}, {200, 200});
  face.gameObject().AddComponent<Button>().clicked().Connect([&] { ++clicks; });
  EXPECT_FLOAT_EQ(sign.scaleFactor(), 1);

  // Both events wait in the queue until Step, so press and release are delivered within one frame.
  auto tap = [&](Vector2 p) {
    input().Queue(InputEvent::PointerDown(p));
    input().Queue(InputEvent::PointerUp(p));
    world.Step();
  };
  tap({270, 480});
  EXPECT_EQ(clicks, 0) << "no camera";
  // No world camera is assigned to the sign yet, so the next tap can only reach it through the
  // fallback to the main camera.
  Camera& cam = MakeCamera({0, 0, 0});
  tap({270, 480});
  EXPECT_EQ(clicks, 1);
  tap({270 + 200, 480});  // beyond the 2 x 2 unit sign at 10 units
  EXPECT_EQ(clicks, 1);
  sign.SetWorldCamera(&cam);
  EXPECT_EQ(sign.eventCamera(), &cam);
  // Asks the dispatcher directly what lies under the screen centre, now through the assigned
  // camera, without queuing a press.
  EXPECT_EQ(PointerDispatcher::Of(world).Raycast(world, {270, 480}).graphic, &face);
}

}  // namespace
