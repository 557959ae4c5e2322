// What helps a new player find the last buildings, seen in a real window:
// an orange edge indicator shows at the edge of the screen on the side of
// the one building the tornado can break while that building is out of
// view, and none shows once it is in view; the "N TO GO" count under the
// progress bar falls as buildings break, in its text and in its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/city/Building.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "game/ui/BuildingFinder.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "render/WindowGame.hpp"

namespace RenderTest {
namespace {

using Game::Actors::Building;

// The indicators' disc (MenuStyle::kBarBadge), opaque: nothing of the city
// or of the play area's interface has this orange.
const Color kIndicator{1.0f, 0.52f, 0.10f, 1.0f};
constexpr int kExact = 10;

Content::CityLayout::Building House(Platform::Vector3 at, std::int32_t power) {
  Content::CityLayout::Building b;
  b.position = at;
  b.size = {4, 6, 4};
  b.power = power;
  b.pieces = {2, 3, 2};
  return b;
}

// Ground 120 x 120, the tornado at the middle facing north (the camera
// behind it, south), and one house a new tornado can break at `breakable`;
// a house too strong for it stands right in front, and needs no finding.
Content::CityLayout OneHouse(Platform::Vector3 breakable) {
  Content::CityLayout city;
  city.groundSize = {120, 120};
  city.tornadoStart = {0, 0, 0};
  city.sellArea = {{-50, 0, -50}, {6, 6}};
  city.converterPosition = {-55, 0, -50};
  city.converterRotationY = 90;
  city.buildings = {House(breakable, 1), House({0, 0, 14}, 99)};
  return city;
}

struct Side {
  const char* name;
  Platform::Vector3 house;
  // Where the indicator must sit, as the share of the screen from the
  // left and from the top its disc's centre may reach at most (or at least,
  // negative).
  float fromLeft, fromTop;
};

// The disc's centre in shares of the screen, from the left and the top.
struct Share {
  float x, y;
};
Share CentreOf(const Region& r, int width, int height) {
  return {(r.x0 + r.x1) * 0.5f / static_cast<float>(width),
          (r.y0 + r.y1) * 0.5f / static_cast<float>(height)};
}

// The play area between the header and the upgrade panel, across the whole
// width: the header's level badge is that orange too, nothing below it.
Region PlayBand(WindowGame& game) {
  const float scale = game.world.FindFirst<Platform::Canvas>()->scaleFactor();
  return {0, static_cast<int>(380 * scale), game.width(),
          game.height() - static_cast<int>(390 * scale)};
}

TEST(FinderScreenTest, AnIndicatorShowsOnTheBuildingsSideOnlyWhileItIsOutOfView) {
  // Far ahead (north, up the screen), far to the east and west of the
  // tornado, out of the camera's view.
  const Side sides[] = {
      {"ahead", {0, 0, 55}, 0, 0},
      {"east", {50, 0, 4}, 0, 0},
      {"west", {-50, 0, 4}, 0, 0},
  };
  for (const Side& side : sides) {
    SCOPED_TRACE(side.name);
    WindowGame game(std::string("finder-") + side.name, 540, 960, OneHouse(side.house));
    ASSERT_TRUE(game.open());
    game.Play();
    const PixelImage away = game.Frames(40);
    auto* finder = game.world.FindFirst<BuildingFinder>();
    ASSERT_NE(finder, nullptr);
    const Building* house = finder->Target(0);
    ASSERT_NE(house, nullptr) << "the house out of view is pointed at";
    EXPECT_EQ(finder->Target(1), nullptr) << "the strong house needs no finding";

    // The disc is drawn where the finder put it, wholly orange but for its
    // distance label (a disc fills about 78 % of its square).
    const Region disc = game.OnPicture(*finder->indicators[0].rect);
    ASSERT_GT(Area(disc), 400);
    EXPECT_GT(CountNear(away, disc, kIndicator, kExact), Area(disc) / 2);
    EXPECT_GT(CountNear(away, PlayBand(game), kIndicator, kExact), Area(disc) / 2);

    // On the building's side of the screen: where the camera sees it,
    // beyond the play area's edge.
    const Platform::Vector3 seen =
        Platform::Camera::MainOf(game.world)
            ->WorldToScreen(house->transform().position() + Platform::Vector3(0, 1.5f, 0));
    const Share at = CentreOf(disc, game.width(), game.height());
    const float towardsX = seen.x / static_cast<float>(game.width()) - 0.5f;
    const float towardsY = 0.5f - seen.y / static_cast<float>(game.height());
    ASSERT_GT(seen.z, 0) << "in front of the camera";
    EXPECT_GT((at.x - 0.5f) * towardsX + (at.y - 0.5f) * towardsY, 0)
        << "the disc at (" << at.x << ", " << at.y << ") of the screen, the house towards ("
        << towardsX << ", " << towardsY << ")";
    if (std::string(side.name) == "ahead") {
      EXPECT_LT(at.y, 0.4f) << "at the top of the play area";
      EXPECT_NEAR(at.x, 0.5f, 0.15f);
    } else {
      EXPECT_GT(std::abs(at.x - 0.5f), 0.3f) << "at a side edge";
      EXPECT_EQ(at.x > 0.5f, towardsX > 0) << "on the house's side";
    }

    // The tornado brought to the house: in view, and no orange is left on
    // the play area.
    game.world.FindFirst<Game::Actors::PlayerActor>()->transform().SetPosition(
        side.house - Platform::Vector3(0, 0, 14));
    const PixelImage near = game.Frames(180);
    EXPECT_EQ(finder->Target(0), nullptr) << "in view, nothing to find";
    EXPECT_LT(CountNear(near, PlayBand(game), kIndicator, kExact), 20);
  }
}

bool White(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 240;
}

// Pixels of the region white in one picture and not in the other.
int WhiteChanged(const PixelImage& a, const PixelImage& b, const Region& r) {
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) n += White(a.At(x, y)) != White(b.At(x, y));
  return n;
}

void Break(Building& b) {
  b.destroyedPieceCount = b.pieceCount;
  b.CheckBuildingSituation();
}

TEST(FinderScreenTest, TheCountOfBuildingsToGoFallsInItsTextAndItsPixels) {
  // Six houses to break in the north of the city, the tornado at its middle.
  Content::CityLayout city = OneHouse({-20, 0, 40});
  for (float x : {-10.0f, 0.0f, 10.0f, 20.0f, 30.0f})
    city.buildings.push_back(House({x, 0, 40}, 1));
  WindowGame game("to-go", 540, 960, city);
  ASSERT_TRUE(game.open());
  game.Play();
  const PixelImage before = game.Frames(30);
  auto* finder = game.world.FindFirst<BuildingFinder>();
  ASSERT_NE(finder, nullptr);
  ASSERT_TRUE(finder->toGoText);
  const float share = Game::Managers::SettingsManager::GameSettings().GameFinishPercentage;
  int needed = 0;
  while (static_cast<float>(needed) / 7.0f < share) ++needed;
  ASSERT_GE(needed, 3);
  EXPECT_EQ(finder->toGoText->text(), std::to_string(needed) + " TO GO");
  // The count's pill, under the progress bar: its white letters drawn.
  const Region count = game.OnPicture(*finder->toGoText);
  int letters = 0;
  for (int y = count.y0; y < count.y1; ++y)
    for (int x = count.x0; x < count.x1; ++x) letters += White(before.At(x, y));
  EXPECT_GT(letters, 80) << "the count is drawn in white";

  std::vector<Building*> houses;
  for (Building* b : game.world.FindAll<Building>())
    if (b->buildingPower <= 1) houses.push_back(b);
  ASSERT_EQ(houses.size(), 6u);
  Break(*houses[0]);
  const PixelImage one = game.Frames(5);
  EXPECT_EQ(finder->toGoText->text(), std::to_string(needed - 1) + " TO GO");
  EXPECT_GT(WhiteChanged(before, one, count), 20) << "the digit in the picture changed";
  Break(*houses[1]);
  const PixelImage two = game.Frames(5);
  EXPECT_EQ(finder->toGoText->text(), std::to_string(needed - 2) + " TO GO");
  EXPECT_GT(WhiteChanged(one, two, count), 20);
}

}  // namespace
}  // namespace RenderTest
