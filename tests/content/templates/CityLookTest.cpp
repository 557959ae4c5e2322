// What the city shows a player beyond the rules: buildings coloured by the
// Power they ask for and greyed out while too strong, a burst of debris when
// one breaks open, and a funnel whose bands keep turning while the tornado
// stands still.
#include <gtest/gtest.h>

#include "content/templates/BuildingShading.hpp"
#include "content/templates/CityMaterials.hpp"
#include "content/templates/FunnelSwirl.hpp"
#include "game/city/Building.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "tests/content/CityGame.hpp"

using Game::Actors::Building;
using PlayTest::CityGame;
using PlayTest::House;

namespace {

const Platform::Material* WholeLook(Building& b) {
  return b.buildingWhole->FindInChildren<Platform::MeshView>()->material().get();
}

Platform::ParticleSystem* DebrisOf(Building& b) {
  return b.buildingPiece->FindInChildren<Platform::ParticleSystem>(true);
}

}  // namespace

TEST(CityLookTest, EachPowerLevelHasItsOwnColourAndBreakingThrowsDebris) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 5), House({-8, 0, 20}, 20),
                    House({8, 0, 20}, 60), House({0, 0, 30}, 500)};
  CityGame game(city);
  // Power 10 and below is what a new tornado breaks: one colour; every
  // further Power level asked for another, the strongest ones sharing the
  // last.
  EXPECT_EQ(WholeLook(game.WithPower(10)), WholeLook(game.WithPower(5)));
  const Platform::Material* looks[] = {WholeLook(game.WithPower(10)), WholeLook(game.WithPower(20)),
                                       WholeLook(game.WithPower(60)),
                                       WholeLook(game.WithPower(500))};
  for (size_t i = 0; i < 4; ++i) {
    for (size_t k = i + 1; k < 4; ++k) {
      EXPECT_NE(looks[i]->color().ToVector4(), looks[k]->color().ToVector4()) << i << " " << k;
    }
  }

  game.Play();
  Building& weak = game.WithPower(10);
  Building& strong = game.WithPower(60);
  Platform::ParticleSystem* weakDebris = DebrisOf(weak);
  Platform::ParticleSystem* strongDebris = DebrisOf(strong);
  ASSERT_NE(weakDebris, nullptr);
  ASSERT_NE(strongDebris, nullptr);
  game.tornado().OnTriggerBegin(*weak.Get<Platform::BoxCollider>());
  game.tornado().OnTriggerBegin(*strong.Get<Platform::BoxCollider>());
  game.Seconds(0.1f);
  EXPECT_GT(weakDebris->particles().size(), 10u) << "the broken building bursts";
  EXPECT_TRUE(strongDebris->particles().empty()) << "the one too strong stays whole";
  game.Seconds(2.0f);
  EXPECT_TRUE(weakDebris->particles().empty()) << "the burst settles";
}

TEST(CityLookTest, TheFunnelTurnsWhileTheTornadoStandsStill) {
  CityGame game(PlayTest::QuietCity());
  auto bands = game.world.FindAll<Content::FunnelSwirl>();
  ASSERT_EQ(bands.size(), 8u) << "a shell and a core on each of the four bones";
  std::vector<Platform::Quaternion> before;
  for (auto* band : bands) before.push_back(band->transform().localRotation());
  const Platform::Vector3 where = game.tornado().transform().position();
  game.Seconds(0.25f);
  for (size_t i = 0; i < bands.size(); ++i) {
    EXPECT_LT(std::abs(glm::dot(before[i], bands[i]->transform().localRotation())), 0.999f) << i;
    // Only the band turns: the bone it hangs on stays upright.
    const Platform::Transform* bone = bands[i]->transform().parent();
    EXPECT_GT(std::abs(glm::dot(bone->localRotation(), Platform::Quaternion(1, 0, 0, 0))), 0.9999f);
  }
  EXPECT_EQ(game.tornado().transform().position(), where);
}

TEST(CityLookTest, WhatIsTooStrongIsGreyedOutUntilPowerReachesIt) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 20), House({0, 0, 20}, 30)};
  CityGame game(city);
  game.Play();
  const Content::CityMaterials looks = Content::CityMaterials::Make();  // the own colours
  auto shows = [&](std::int32_t power) { return WholeLook(game.WithPower(power))->color(); };
  auto own = [&](std::int32_t power) { return looks.WholeFor(power)->color(); };
  EXPECT_EQ(shows(10), own(10));
  EXPECT_EQ(shows(20), Content::BuildingShading::Locked(own(20)));
  EXPECT_EQ(shows(30), Content::BuildingShading::Locked(own(30)));
  game.data().PowerUpgrade();  // power 20
  game.Seconds(0.05f);
  EXPECT_EQ(shows(20), own(20)) << "one Power level more brings its colour back";
  EXPECT_EQ(shows(30), Content::BuildingShading::Locked(own(30)));
  // Greyed out means duller (less spread between the channels) and darker
  // than the cream of what a new tornado breaks, whatever the level's hue.
  auto spread = [](const Platform::Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
  };
  auto light = [](const Platform::Color& c) { return 0.30f * c.r + 0.59f * c.g + 0.11f * c.b; };
  for (size_t i = 1; i < looks.wholeColours.size(); ++i) {
    const Platform::Color c = looks.wholeColours[i];
    const Platform::Color g = Content::BuildingShading::Locked(c);
    EXPECT_LE(spread(g), 0.5f * spread(c) + 1e-4f) << i;
    EXPECT_LT(light(g), light(looks.wholeColours[0]) - 0.2f) << i;
  }
}
