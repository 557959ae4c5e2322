// Where the edge indicators go on screens of every shape: buildings far
// away in each of sixteen directions around the tornado (behind the camera
// too), and every indicator shown, disc and tip, stays on the screen and off
// every piece of the interface (the header's labels, the progress bar and
// its count and load pills, the upgrade buttons and their shortfall tags)
// and off the other indicators: buildings in one place get one.
// The layout is the shipped one, on a city of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/city/Building.hpp"
#include "game/ui/BuildingFinder.hpp"
#include "platform/camera/Rect.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

using Platform::Rect;

// The screen rectangle that holds all four corners of the piece (a turned
// tip included).
Rect Bounds(const Platform::Transform& t) {
  const auto corners = t.gameObject().Get<Platform::RectTransform>()->GetWorldCorners();
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const auto& p : corners) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.width, b.x + b.width);
  const float y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Under(const Platform::Transform& t, const Platform::Transform& root) {
  for (const Platform::Transform* p = &t; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
         std::to_string(static_cast<int>(r.y)) + " " + std::to_string(static_cast<int>(r.width)) +
         "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

// The interface drawn in play: every graphic of the menus shown, but the
// indicators themselves and the rectangles that only frame the layout
// (none of them is drawn over more than a quarter of the screen in play).
std::vector<const Platform::Graphic*> Interface(CityGame& game, const BuildingFinder& finder,
                                                float screenArea) {
  const Platform::Transform* menus = &finder.transform();
  while (menus && menus->gameObject().name() != "MenuLayer") menus = menus->parent();
  std::vector<const Platform::Graphic*> pieces;
  for (const Platform::Graphic* g : game.world.FindAll<Platform::Graphic>()) {
    if (!g->gameObject().IsActiveInTree() || !menus || !Under(g->transform(), *menus)) continue;
    bool indicator = false;
    for (const auto& i : finder.indicators) indicator |= Under(g->transform(), i.rect->transform());
    const Rect r = Bounds(g->transform());
    if (!indicator && r.width * r.height < screenArea / 4) pieces.push_back(g);
  }
  return pieces;
}

// Buildings that a new tornado breaks, in a city large enough to put them
// far in any direction.
Content::CityLayout WideCity() {
  Content::CityLayout city = QuietCity();
  city.groundSize = {400, 400};
  city.tornadoStart = {0, 0, 0};
  city.buildings = {House({0, 0, 30}, 1), House({10, 0, 30}, 1), House({-10, 0, 30}, 1)};
  return city;
}

struct ScreenSize {
  int width, height;
};
constexpr ScreenSize kScreens[] = {{540, 960}, {1080, 1920}, {1280, 720},
                                   {300, 300}, {3840, 2160}, {200, 150}};

TEST(FinderLayoutTest, IndicatorsStayOnScreenApartAndOffTheHeaderAndTheButtonsOnEveryShape) {
  for (const ScreenSize screen : kScreens) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    CityGame game(WideCity());
    Platform::Screen::Of(game.world).Resize(screen.width, screen.height);
    game.Play();
    game.Seconds(0.5f);
    const BuildingFinder* finder = game.world.FindFirst<BuildingFinder>();
    ASSERT_NE(finder, nullptr);
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const std::vector<const Platform::Graphic*> pieces = Interface(game, *finder, w * h);
    ASSERT_GE(pieces.size(), 10u) << "the header, the count and the buttons are there";

    const Platform::Vector3 tornado = game.tornado().transform().position();
    int directionsShown = 0;
    for (int step = 0; step < 32; ++step) {
      // The three houses 90 m away in one of sixteen directions: first all
      // together (one indicator is enough), then spread 40 m apart across
      // the way (indicators side by side, or one where they would overlap).
      const bool together = step % 2 == 0;
      const float angle = static_cast<float>(step / 2) * 3.14159265f / 8;
      const Platform::Vector3 way(std::sin(angle), 0, std::cos(angle));
      const Platform::Vector3 across(way.z, 0, -way.x);
      const std::vector<Game::Actors::Building*> houses = game.buildings();
      for (std::size_t k = 0; k < houses.size(); ++k) {
        const float offset = together ? 0.0f : (static_cast<float>(k) - 1.0f) * 40.0f;
        houses[k]->transform().SetPosition(tornado + way * 90.0f + across * offset);
      }
      game.world.Step(kFrame);
      const std::string where =
          "direction " + std::to_string(step / 2) + (together ? " together" : " spread");
      std::vector<Rect> discs;
      for (const BuildingFinder::Indicator& i : finder->indicators) {
        if (!i.rect->gameObject().IsActiveSelf()) continue;
        const Rect disc = Bounds(i.rect->transform());
        for (const Rect& other : discs)
          EXPECT_FALSE(Overlap(disc, other)) << where << ": two indicators overlap";
        discs.push_back(disc);
        const Rect r = Union(disc, Bounds(i.pointer->transform().GetChild(0)));
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
            << where << ": " << Describe(r) << " leaves the screen";
        for (const Platform::Graphic* g : pieces) {
          EXPECT_FALSE(Overlap(r, Bounds(g->transform())))
              << where << ": an indicator " << Describe(r) << " covers " << g->name() << " "
              << Describe(Bounds(g->transform()));
        }
      }
      if (together) {
        EXPECT_LE(discs.size(), 1u) << where << ": one indicator for one place";
        directionsShown += discs.size() == 1;
      }
    }
    EXPECT_GE(directionsShown, 14) << "far buildings are out of view in nearly every direction";
  }
}

}  // namespace
}  // namespace PlayTest
