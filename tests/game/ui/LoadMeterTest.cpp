// The tornado's load on the HUD, in the real game on a city of the test's
// own: the pieces on hand and the way to the next brick follow the load, and
// the pad says when there is nothing to sell.
#include <gtest/gtest.h>

#include "game/ui/LoadMeter.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

TEST(LoadMeterTest, ShowsTheLoadTheWayToTheNextBrickAndAnEmptyPad) {
  Content::CityLayout city = QuietCity();
  city.buildings = {House({0, 0, 10}, 1)};
  CityGame game(city);
  game.Play();
  LoadMeter& meter = *game.world.FindFirst<LoadMeter>();
  EXPECT_EQ(meter.loadText->text(), "0 PIECES");

  struct Case {
    float load;
    const char* text;
    float toNextBrick;
  };
  for (const Case c : {Case{3, "3 PIECES", 0.6f}, Case{5, "5 PIECES", 0},
                       Case{12, "12 PIECES", 0.4f}, Case{0, "0 PIECES", 0}}) {
    game.tornado().pieceCapacity = c.load;
    game.world.Step(kFrame);
    EXPECT_EQ(meter.loadText->text(), c.text);
    EXPECT_NEAR(meter.brickFill->fillAmount(), c.toNextBrick, 1e-5f) << c.text;
    EXPECT_FALSE(meter.padHint->IsActiveSelf()) << "off the pad: " << c.text;
  }

  // On the pad with less than a brick on hand: the hint; with a brick's
  // worth the pad sells and says nothing.
  game.tornado().transform().SetPosition(city.sellArea.position);
  game.tornado().pieceCapacity = 4;
  game.world.Step(kFrame);
  EXPECT_TRUE(meter.OnPad());
  EXPECT_TRUE(meter.padHint->IsActiveSelf());
  game.tornado().pieceCapacity = 5;
  game.world.Step(kFrame);
  EXPECT_FALSE(meter.padHint->IsActiveSelf());
  game.tornado().transform().SetPosition({0, 0, -20});
  game.tornado().pieceCapacity = 0;
  game.world.Step(kFrame);
  EXPECT_FALSE(meter.OnPad());
  EXPECT_FALSE(meter.padHint->IsActiveSelf());
}

}  // namespace
}  // namespace PlayTest
