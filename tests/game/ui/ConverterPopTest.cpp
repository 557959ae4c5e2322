// The converter's pop, in the real game on a city of the test's own: a sold
// brick that lands makes the machine's body swell and come back, and a quick
// run of sales never leaves it grown.
#include <gtest/gtest.h>

#include "game/ui/ConverterPop.hpp"
#include "platform/core/Transform.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

TEST(ConverterPopTest, EachLandingBrickSwellsTheBodyAndItComesBack) {
  Content::CityLayout city = QuietCity();
  city.buildings = {House({0, 0, 25}, 10)};
  CityGame game(city);
  game.Play();
  ConverterPop& pop = *game.world.FindFirst<ConverterPop>();
  const Platform::Vector3 rest = pop.restScale();
  ASSERT_EQ(pop.body->localScale(), rest);

  // Three bricks on the pad: they fly off one after another.
  game.tornado().pieceCapacity = 3 * 5;
  game.tornado().transform().SetPosition(city.sellArea.position);
  float largest = 0;
  for (int frame = 0; frame < 240; ++frame) {
    game.world.Step(kFrame);
    largest = std::max(largest, pop.body->localScale().x / rest.x);
    // The body keeps its proportions while it pops.
    EXPECT_NEAR(pop.body->localScale().y / rest.y, pop.body->localScale().x / rest.x, 1e-4f);
  }
  EXPECT_GE(pop.pops(), 3);
  EXPECT_GT(largest, 1.1f) << "the pop is seen";
  EXPECT_LE(largest, pop.popScale + 1e-4f) << "pops on pops never grow the body";
  EXPECT_NEAR(pop.body->localScale().x, rest.x, 1e-4f) << "back at rest";
}

}  // namespace
}  // namespace PlayTest
