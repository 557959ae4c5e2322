// What the menus give back, in the real game on a city of the test's own:
// the success screen shows what the level earned (gold that came in, bricks
// sold, pieces collected), each unaffordable upgrade button carries the
// gold still missing, and a paused game shows "PAUSED".
#include <gtest/gtest.h>

#include <string>

#include "game/events/CustomManagerEvents.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/LevelEarnings.hpp"
#include "game/ui/PausedOverlay.hpp"
#include "game/ui/UpgradeShortfall.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "tests/content/CityGame.hpp"

namespace PlayTest {
namespace {

using Game::GlobalVariables::CustomManagerEvents;

Content::CityLayout TwoHouses() {
  Content::CityLayout city = QuietCity();
  city.buildings = {House({0, 0, -20}, 1), House({8, 0, -20}, 1)};
  return city;
}

TEST(RewardTest, TheSuccessScreenShowsWhatTheLevelEarned) {
  CityGame game(TwoHouses());
  game.data().AddCurrency(500);  // before play: not earned in this level
  game.Play();
  auto* earnings = game.world.FindFirst<LevelEarnings>();
  ASSERT_NE(earnings, nullptr);
  // Two bills and a payout came in, an upgrade was bought between them.
  game.data().AddCurrency(50);
  game.data().AddCurrency(50);
  game.data().SubstractCurrency(120);
  game.data().AddCurrency(30);
  for (int i = 0; i < 3; ++i) game.levelBus->Push(CustomManagerEvents::MoneySpawn, 10);
  Game::Actors::Building& house = *game.buildings().front();
  house.destroyedPieceCount = 9;
  Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete();
  game.Seconds(2);
  GameUiActor& menus = *game.world.FindFirst<GameUiActor>();
  ASSERT_TRUE(menus.menu_Success->IsActiveSelf());
  ASSERT_TRUE(earnings->goldText->gameObject().IsActiveInTree()) << "on the success screen";
  EXPECT_EQ(earnings->goldText->text(), "+130");
  EXPECT_EQ(earnings->bricksText->text(), "3 BRICKS");
  EXPECT_EQ(earnings->piecesText->text(), "9 PIECES");

  // Gold after the level is over belongs to no level until the next starts.
  game.data().AddCurrency(50);
  EXPECT_EQ(earnings->goldEarned(), 130);
  menus.btn_Continue->clicked().Invoke();
  game.Seconds(0.2f);
  game.Play();
  EXPECT_EQ(earnings->goldEarned(), 0) << "a new level counts from nothing";
}

TEST(RewardTest, AnUnaffordableButtonShowsTheMissingGold) {
  CityGame game(TwoHouses());
  game.Play();
  GameUiActor& menus = *game.world.FindFirst<GameUiActor>();
  auto& shortfall = *game.world.FindFirst<UpgradeShortfall>();
  const std::int32_t gold = game.gold();
  const std::int32_t price = menus.powerUpgradeCost;
  ASSERT_GT(price, gold) << "a new player cannot afford Power";
  game.Seconds(0.05f);
  EXPECT_FALSE(menus.powerButton->interactable());
  EXPECT_EQ(shortfall.Missing(UpgradeShortfall::Power), price - gold);
  EXPECT_TRUE(shortfall.tags[UpgradeShortfall::Power]->IsActiveSelf());
  EXPECT_EQ(shortfall.labels[UpgradeShortfall::Power]->text(),
            "NEED " + std::to_string(price - gold));

  // One gold short, then exactly enough: the tag follows in the same frame.
  game.data().AddCurrency(price - gold - 1);
  game.Seconds(0.02f);
  EXPECT_EQ(shortfall.labels[UpgradeShortfall::Power]->text(), "NEED 1");
  game.data().AddCurrency(1);
  game.Seconds(0.02f);
  EXPECT_TRUE(menus.powerButton->interactable());
  EXPECT_FALSE(shortfall.tags[UpgradeShortfall::Power]->IsActiveSelf());
}

TEST(RewardTest, APausedGameSaysSo) {
  CityGame game(TwoHouses());
  game.Play();
  auto& overlay = *game.world.FindFirst<PausedOverlay>();
  EXPECT_FALSE(overlay.panel->IsActiveSelf());
  Platform::Screen::Of(game.world).SetFocused(false);
  game.world.Step(0);  // the window loop's one frame at the pause
  EXPECT_TRUE(overlay.panel->IsActiveInTree());
  ASSERT_TRUE(overlay.above);
  EXPECT_FALSE(overlay.above->IsActiveSelf()) << "the pointer hand, drawn above, hides too";
  Platform::Screen::Of(game.world).SetFocused(true);
  game.world.Step(kFrame);
  EXPECT_FALSE(overlay.panel->IsActiveSelf());
  EXPECT_TRUE(overlay.above->IsActiveSelf());
}

}  // namespace
}  // namespace PlayTest
