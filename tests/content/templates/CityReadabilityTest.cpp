// What makes the city readable to a player: rubble that keeps its
// building's colour (grey means only "too strong"), a "POWER n" label over
// what is too strong, buildings that turn see-through while they hide the
// tornado, land beyond the walls that nothing can touch, and a reach disc
// that grows with each Width purchase.
#include <gtest/gtest.h>

#include <set>

#include "content/templates/BuildingFade.hpp"
#include "content/templates/BuildingShading.hpp"
#include "content/templates/CityMaterials.hpp"
#include "content/templates/ReachRing.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/city/ProgressActor.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/ui/WorldText.hpp"
#include "tests/content/CityGame.hpp"

using Game::Actors::Building;
using PlayTest::CityGame;
using PlayTest::House;

namespace {

Building& At(CityGame& game, float x, float z) {
  for (Building* b : game.buildings()) {
    const Platform::Vector3 p = b->transform().position();
    if (std::abs(p.x - x) < 0.01f && std::abs(p.z - z) < 0.01f) return *b;
  }
  throw std::logic_error("no building there");
}

// The label a player reads over the building, or "" when none shows.
std::string LabelOver(Building& b) {
  for (auto* text : b.gameObject().FindAllInChildren<Platform::WorldText>(true)) {
    if (text->gameObject().name() == Content::BuildingShading::kLabelName)
      return text->isVisible() ? text->text() : "";
  }
  return "(no label object)";
}

float WholeAlpha(Building& b) {
  return b.buildingWhole->FindInChildren<Platform::MeshView>()->material()->color().a;
}

}  // namespace

TEST(CityReadabilityTest, BrokenOpenBuildingsKeepTheirColourWhileStrongerOnesAreGrey) {
  auto city = PlayTest::QuietCity();
  // Power 10 breaks at once; a stronger building of another colour stays
  // grey beside it.
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 20), House({0, 0, 20}, 40)};
  CityGame game(city);
  game.Play();
  const Content::CityMaterials own = Content::CityMaterials::Make();
  for (std::int32_t power : {10, 20}) {
    if (power == 20) {
      game.data().PowerUpgrade();  // power 20 breaks the second one
      game.Seconds(0.05f);
    }
    Building& b = game.WithPower(power);
    game.tornado().OnTriggerBegin(*b.Get<Platform::BoxCollider>());
    game.Seconds(0.05f);
    ASSERT_TRUE(b.AbleToBreak()) << power;
    const Platform::Color whole = own.WholeFor(power)->color();
    const Platform::Color rubble = own.RubbleFor(power)->color();
    std::set<const Platform::Material*> shades;
    for (auto* view : b.buildingPiece->FindAllInChildren<Platform::MeshView>()) {
      const Platform::Color c = view->material()->color();
      EXPECT_TRUE(c == whole || c == rubble) << power << ": a piece shows another colour";
      EXPECT_FALSE(c == Content::BuildingShading::Locked(whole)) << power;
      shades.insert(view->material().get());
    }
    EXPECT_EQ(shades.size(), 2u) << power << ": the building's colour and its deeper shade";
    // The deeper shade keeps the hue: the same channel is the strongest.
    auto top = [](const Platform::Color& c) { return c.r >= c.g ? (c.r >= c.b ? 0 : 2) : 1; };
    EXPECT_EQ(top(rubble), top(whole)) << power;
  }
  // The one still too strong is the only grey one.
  EXPECT_EQ(
      game.WithPower(40).buildingWhole->FindInChildren<Platform::MeshView>()->material()->color(),
      Content::BuildingShading::Locked(own.WholeFor(40)->color()));
}

TEST(CityReadabilityTest, TooStrongBuildingsNameThePowerTheyNeedUntilPowerReachesThem) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 20), House({0, 0, 20}, 30),
                    House({-8, 0, 20}, 25)};
  CityGame game(city);
  game.Play();
  // The shipped tuning: power 10 at level 0 ("LVL 1"), 10 more per level.
  EXPECT_EQ(LabelOver(game.WithPower(10)), "") << "within reach: no label";
  EXPECT_EQ(LabelOver(game.WithPower(20)), "POWER 2");
  EXPECT_EQ(LabelOver(game.WithPower(30)), "POWER 3");
  EXPECT_EQ(LabelOver(game.WithPower(25)), "POWER 3") << "the first level that reaches it";
  game.data().PowerUpgrade();  // power 20
  game.Seconds(0.05f);
  EXPECT_EQ(LabelOver(game.WithPower(20)), "") << "reached: the label goes at once";
  EXPECT_EQ(LabelOver(game.WithPower(30)), "POWER 3");
  game.data().PowerUpgrade();  // power 30
  game.Seconds(0.05f);
  EXPECT_EQ(LabelOver(game.WithPower(30)), "");
  EXPECT_EQ(LabelOver(game.WithPower(25)), "");
}

TEST(CityReadabilityTest, ThePowerLabelFollowsTheTuning) {
  ::GameSettings s;
  s.PowerBase = 10;
  s.PowerIncreaseByLevel = 10;
  struct Case {
    std::int32_t base, step, power;
    const char* label;
  };
  const Case cases[] = {
      {10, 10, 10, "POWER 1"},   {10, 10, 11, "POWER 2"},
      {10, 10, 110, "POWER 11"}, {5, 20, 45, "POWER 3"},
      {50, 10, 10, "POWER 1"},   {10, 0, 30, "POWER 30"},
      {10, -5, 30, "POWER 30"},  {-2147483647 - 1, 1, 2147483647, "POWER 4294967296"},
  };
  for (const Case& c : cases) {
    s.PowerBase = c.base;
    s.PowerIncreaseByLevel = c.step;
    EXPECT_EQ(Content::BuildingShading::LabelFor(s, c.power), c.label)
        << c.base << " " << c.step << " " << c.power;
  }
}

TEST(CityReadabilityTest, ABuildingHidingTheTornadoIsSeeThroughUntilTheViewIsClear) {
  auto city = PlayTest::QuietCity();
  // Too strong to break, so the tornado can stand anywhere. The camera
  // looks from behind the tornado (the south) and above.
  city.buildings = {House({0, 0, -2}, 500), House({14, 0, 10}, 500)};
  for (auto& b : city.buildings) b.size.y = 16;  // a tower, tall enough to hide it
  CityGame game(city);
  game.Play();
  auto& tornado = game.tornado();
  const auto* fade = tornado.Get<Content::BuildingFade>();
  ASSERT_NE(fade, nullptr);
  tornado.transform().SetPosition({0, 0, 6});
  game.Seconds(1.5f);  // the camera follows
  const Platform::Camera* camera = Platform::Camera::MainOf(game.world);
  ASSERT_NE(camera, nullptr);
  ASSERT_LT(camera->transform().position().z, -2.0f) << "the camera is south of the house";
  Building& between = At(game, 0, -2);
  Building& aside = At(game, 14, 10);
  EXPECT_TRUE(fade->IsFaded(between));
  EXPECT_LT(WholeAlpha(between), 0.5f) << "drawn see-through";
  EXPECT_FALSE(fade->IsFaded(aside));
  EXPECT_EQ(WholeAlpha(aside), 1.0f);
  // Still grey while too strong: the see-through twin follows the shading.
  const Platform::Color seen =
      between.buildingWhole->FindInChildren<Platform::MeshView>()->material()->color();
  const Platform::Color grey =
      Content::BuildingShading::Locked(Content::CityMaterials::Make().WholeFor(500)->color());
  EXPECT_NEAR(seen.r, grey.r, 1e-5f);

  // Moved aside, the view is clear: after a short hold it is solid again.
  tornado.transform().SetPosition({-12, 0, 6});
  game.Seconds(2.0f);
  EXPECT_FALSE(fade->IsFaded(between));
  EXPECT_EQ(WholeAlpha(between), 1.0f);
}

TEST(CityReadabilityTest, TheLandBeyondTheWallsIsDrawnOnlyAndNeverCounted) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 10)};
  CityGame game(city);
  Platform::GameObject* outskirts = nullptr;
  for (auto* view : game.world.FindAll<Platform::MeshView>()) {
    for (Platform::Transform* t = &view->transform(); t; t = t->parent()) {
      if (t->gameObject().name() == "Outskirts") outskirts = &t->gameObject();
    }
  }
  ASSERT_NE(outskirts, nullptr);
  // Blocks all round the city, out past every wall, and land much further.
  int blocks = 0;
  float farthest = 0;
  bool sides[4] = {};
  for (auto* view : outskirts->FindAllInChildren<Platform::MeshView>()) {
    const Platform::Vector3 p = view->transform().position();
    const Platform::Vector3 s = view->transform().lossyScale();
    farthest = std::max({farthest, std::abs(p.x) + s.x / 2, std::abs(p.z) + s.z / 2});
    if (view->meshKind() != Platform::MeshShape::Cube) continue;
    ++blocks;
    // Every block stands outside the walls (20 x 40 half sizes, 1 thick).
    EXPECT_TRUE(std::abs(p.x) - s.x / 2 > 21 || std::abs(p.z) - s.z / 2 > 41) << p.x << ", " << p.z;
    EXPECT_LT(p.y + s.y / 2, 6.0f) << "low blocks";
    sides[0] |= p.x > 21;
    sides[1] |= p.x < -21;
    sides[2] |= p.z > 41;
    sides[3] |= p.z < -41;
  }
  EXPECT_GT(blocks, 40);
  EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]);
  EXPECT_GT(farthest, 40 + 200.0f) << "the land reaches into the fog";
  // Nothing there to hit, break, land on or count.
  EXPECT_TRUE(outskirts->FindAllInChildren<Platform::Collider>(true).empty());
  EXPECT_EQ(outskirts->FindInChildren<Building>(true), nullptr);
  for (auto* view : outskirts->FindAllInChildren<Platform::MeshView>())
    EXPECT_EQ(view->gameObject().tag(), outskirts->tag());
  EXPECT_EQ(game.buildings().size(), 2u);
  game.Play();
  auto* progress = game.world.FindFirst<Game::Actors::ProgressActor>();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->totalBuildingCount, 2);
}

TEST(CityReadabilityTest, TheReachDiscGrowsAndSwellsAtEveryWidthPurchase) {
  CityGame game(PlayTest::QuietCity());
  game.Play();
  auto* ring = game.world.FindFirst<Content::ReachRing>();
  ASSERT_NE(ring, nullptr);
  float before = ring->Radius();
  for (int purchase = 0; purchase < 3; ++purchase) {
    game.data().WidthUpgrade();
    game.Seconds(0.05f);
    const float now = ring->Radius();
    EXPECT_GT(now, before + 0.1f) << purchase;
    EXPECT_GT(ring->transform().localScale().x, 2 * now * 1.2f) << "it swells at once";
    game.Seconds(Content::ReachRing::kPulseSeconds + 0.05f);
    EXPECT_NEAR(ring->transform().localScale().x, 2 * now, 1e-4f) << "and settles to the reach";
    before = now;
  }
}
