// The help to find the last buildings, in the real game on a city of the
// test's own: an edge indicator points to the nearest building the tornado
// can break while that building is out of view and hides once it is in
// view; too strong and destroyed buildings get none; the count of buildings
// still to break falls as they break.
#include <gtest/gtest.h>

#include <string>

#include "game/city/Building.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/ui/BuildingFinder.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

using Game::Actors::Building;

// Three breakable houses far to the north, out of the camera's view from
// the start, and a house too strong for a new tornado right in front of it.
Content::CityLayout FarHouses() {
  Content::CityLayout city = QuietCity();
  city.buildings = {House({0, 0, 34}, 1), House({-12, 0, 38}, 1), House({12, 0, 38}, 1),
                    House({0, 0, -20}, 99)};
  return city;
}

Building* At(CityGame& game, float x, float z) {
  for (Building* b : game.buildings()) {
    const auto p = b->transform().position();
    if (std::abs(p.x - x) < 0.1f && std::abs(p.z - z) < 0.1f) return b;
  }
  return nullptr;
}

void Break(Building& b) {
  b.destroyedPieceCount = b.pieceCount;
  b.CheckBuildingSituation();
}

struct Finder {
  explicit Finder(CityGame& game) : finder(*game.world.FindFirst<BuildingFinder>()) {}
  bool Shown(std::size_t i) const { return finder.indicators[i].rect->gameObject().IsActiveSelf(); }
  std::string ToGo() const { return finder.toGoText->text(); }
  BuildingFinder& finder;
};

TEST(BuildingFinderTest, AnIndicatorPointsToTheNearestBreakableBuildingWhileItIsOutOfView) {
  CityGame game(FarHouses());
  game.Play();
  game.Seconds(0.5f);
  ASSERT_NE(game.world.FindFirst<BuildingFinder>(), nullptr);
  Finder f(game);
  Building* north = At(game, 0, 34);
  ASSERT_NE(north, nullptr);

  // Out of view: shown, at the top of the play area, pointing up, with the
  // distance, and not for the strong house in front.
  ASSERT_TRUE(f.Shown(0));
  EXPECT_EQ(f.finder.Target(0), north);
  const Platform::Camera& camera = *Platform::Camera::MainOf(game.world);
  EXPECT_GT(
      camera.WorldToScreen(north->transform().position()).y,
      static_cast<float>(Platform::Screen::Of(game.world).Height()) - f.finder.topReserve * 0.5f)
      << "the building really is above the play area";
  const auto corners = f.finder.indicators[0].rect->GetWorldCorners();
  const float height = static_cast<float>(Platform::Screen::Of(game.world).Height());
  EXPECT_GT(corners[1].y, height * 0.6f) << "at the top edge";
  EXPECT_LE(corners[1].y, height);
  EXPECT_GE(corners[0].x, 0);
  EXPECT_NEAR(f.finder.indicators[0].pointer->transform().localEulerAngles().z, 0, 25)
      << "tip up (0 degrees)";
  EXPECT_EQ(f.finder.indicators[0].distance->text(), "64m");
  for (std::size_t i = 0; i < f.finder.indicators.size(); ++i) {
    EXPECT_NE(f.finder.Target(i), At(game, 0, -20)) << "the strong house needs no finding";
  }

  // Brought into view: hidden.
  game.tornado().transform().SetPosition({0, 0, 22});
  game.Seconds(3);
  EXPECT_FALSE(f.Shown(0)) << "in view, nothing to find";
}

TEST(BuildingFinderTest, TheCountOfBuildingsToGoFallsAsTheyBreak) {
  CityGame game(FarHouses());
  game.Play();
  Finder f(game);
  // Four buildings; the level finishes when destroyed / 4 reaches the share.
  const float share = Game::Managers::SettingsManager::GameSettings().GameFinishPercentage;
  int needed = 0;
  while (static_cast<float>(needed) / 4.0f < share) ++needed;
  EXPECT_EQ(f.ToGo(), std::to_string(needed) + " TO GO");
  Break(*At(game, 0, 34));
  game.Seconds(0.1f);
  EXPECT_EQ(f.ToGo(), std::to_string(needed - 1) + " TO GO");
  EXPECT_NE(f.finder.Target(0), At(game, 0, 34)) << "a destroyed building is not pointed at";
  Break(*At(game, -12, 38));
  game.Seconds(0.1f);
  EXPECT_EQ(f.ToGo(), std::to_string(needed - 2) + " TO GO");
}

}  // namespace
}  // namespace PlayTest
