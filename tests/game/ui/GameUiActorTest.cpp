// The HUD and the upgrade panel: running prices, availability, "LVL n" and
// "MAX", the press animation, the progress fill, and purchases made only by
// taps on buttons that can take them.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "HudScene.hpp"
#include "platform/sdk/HapticPreset.hpp"

namespace {

using HudTest::HudScene;
using HudTest::Kind;
using HudTest::KindName;
using HudTest::WithGold;

constexpr Kind kKinds[] = {Kind::Power, Kind::Width, Kind::Income};

// With B and F of TestSettings: B after the first play, 2B + trunc(F)
// after one purchase, 3B + trunc(F) + trunc(2F) after two.
TEST(GameUiActorTest, PricesGrowByAStepPerPlayAndPerPurchase) {
  struct Row {
    Kind kind;
    std::int32_t prices[3];
  };
  const Row rows[] = {{Kind::Power, {100, 250, 451}},   // F 50.5
                      {Kind::Width, {60, 150, 270}},    // F 30.25
                      {Kind::Income, {80, 170, 271}}};  // F 10.9
  for (const Row& row : rows) {
    HudScene scene;
    const char* kind = KindName(row.kind);
    EXPECT_EQ(scene.Price(row.kind), 0) << kind << ": nothing computed before play";
    scene.Play();
    std::int32_t gold = scene.Gold();
    for (int bought = 0; bought < 3; ++bought) {
      EXPECT_EQ(scene.Price(row.kind), row.prices[bought]) << kind << " after " << bought;
      EXPECT_EQ(scene.Labels(row.kind),
                "LVL " + std::to_string(bought + 1) + " / " + std::to_string(row.prices[bought]))
          << kind;
      if (bought == 2) break;
      scene.Buy(row.kind);
      gold -= row.prices[bought];
      EXPECT_EQ(scene.Gold(), gold) << kind << " charged the shown price";
      EXPECT_EQ(scene.menus->txtCurrency->text(), std::to_string(gold));
    }
    EXPECT_EQ(scene.Level(row.kind), 2);
    for (Kind other : kKinds) {
      if (other != row.kind) {
        EXPECT_EQ(scene.Level(other), 0) << kind;
      }
    }
  }
}

TEST(GameUiActorTest, EveryPlayPressAddsAStepAtTheCurrentLevel) {
  HudTest::HudSceneOptions options = WithGold(0, R"({"powerUpgradeLevel":2})");
  options.showStartButton = HudTest::OnOffSwitch::On;  // continue leads back home
  HudScene scene(options);
  scene.Play();
  EXPECT_EQ(scene.Price(Kind::Power), 201);  // 100 + trunc(2 * 50.5)
  EXPECT_EQ(scene.Price(Kind::Width), 60);
  scene.Finish(true, 0);
  scene.world.StepFrames(2);
  scene.Tap(HudScene::kContinuePoint);
  scene.world.StepFrames(2);
  ASSERT_FALSE(scene.game->IsGameStarted());
  EXPECT_EQ(scene.Price(Kind::Power), 201) << "a restart is not a play press";
  scene.Play();
  EXPECT_EQ(scene.Price(Kind::Power), 402);
  EXPECT_EQ(scene.Price(Kind::Width), 120);
  EXPECT_EQ(scene.Labels(Kind::Power), "LVL 3 / 402");
}

// Gold equal to the price enables the button, one less disables it; a tap
// on a disabled button buys nothing.
TEST(GameUiActorTest, GoldEqualToThePriceIsEnough) {
  struct Row {
    Kind kind;
    std::int32_t gold;
    bool enabled;
  };
  const Row rows[] = {{Kind::Power, 100, true}, {Kind::Power, 99, false},
                      {Kind::Width, 60, true},  {Kind::Width, 59, false},
                      {Kind::Income, 80, true}, {Kind::Income, 79, false}};
  for (const Row& row : rows) {
    HudScene scene(WithGold(row.gold));
    scene.Play();
    const std::string what = std::string(KindName(row.kind)) + " with " + std::to_string(row.gold);
    EXPECT_EQ(scene.ButtonOf(row.kind).interactable(), row.enabled) << what;
    scene.Buy(row.kind);
    EXPECT_EQ(scene.Level(row.kind), row.enabled ? 1 : 0) << what;
    EXPECT_EQ(scene.Gold(), row.enabled ? 0 : row.gold) << what;
  }
}

TEST(GameUiActorTest, ACompleteKindShowsMaxAndStaysDisabled) {
  {
    HudScene scene(WithGold(2000000000, R"({"powerUpgradeLevel":5,"widthUpgradeLevel":6})"));
    scene.Play();
    EXPECT_EQ(scene.Labels(Kind::Power), "MAX / MAX");
    EXPECT_FALSE(scene.ButtonOf(Kind::Power).interactable());
    scene.Buy(Kind::Power);
    EXPECT_EQ(scene.Level(Kind::Power), 5);
    EXPECT_EQ(scene.Gold(), 2000000000);
    // Above the maximum is not "complete": the price and level show and it sells.
    EXPECT_EQ(scene.Labels(Kind::Width), "LVL 7 / 241");  // 60 + trunc(6 * 30.25)
    EXPECT_TRUE(scene.ButtonOf(Kind::Width).interactable());
  }
  // Buying the last level of a kind completes it.
  HudScene last(WithGold(100000, R"({"incomeUpgradeLevel":4})"));
  last.Play();
  last.Buy(Kind::Income);
  EXPECT_EQ(last.Labels(Kind::Income), "MAX / MAX");
  EXPECT_FALSE(last.ButtonOf(Kind::Income).interactable());
}

// Tuning is content: a cost factor so large (or not a number) that the price
// leaves the int32 range holds at the range's edge (or counts as 0) instead of
// wrapping to a small or negative price.
TEST(GameUiActorTest, PricesBeyondTheIntegerRangeStayUnaffordable) {
  HudTest::HudSceneOptions options =
      WithGold(2000000000, R"({"powerUpgradeLevel":3,"widthUpgradeLevel":3})");
  options.settings.PowerUpgradeCostByLevel = 1e30f;
  options.settings.WidthUpgradeCostByLevel = std::numeric_limits<float>::quiet_NaN();
  options.settings.IncomeUpgradeBaseCost = std::numeric_limits<std::int32_t>::max();
  options.showStartButton = HudTest::OnOffSwitch::On;
  HudScene scene(options);
  scene.Play();
  EXPECT_EQ(scene.Price(Kind::Power), std::numeric_limits<std::int32_t>::max());
  EXPECT_FALSE(scene.ButtonOf(Kind::Power).interactable());
  EXPECT_EQ(scene.Price(Kind::Width), 60);
  EXPECT_EQ(scene.Price(Kind::Income), std::numeric_limits<std::int32_t>::max());
  scene.Buy(Kind::Power);
  scene.Buy(Kind::Income);
  EXPECT_EQ(scene.Gold(), 2000000000);
  // A second play cannot wrap the held price around.
  scene.Finish(true, 0);
  scene.world.StepFrames(2);
  scene.Tap(HudScene::kContinuePoint);
  scene.world.StepFrames(2);
  scene.Play();
  EXPECT_EQ(scene.Price(Kind::Income), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(scene.Price(Kind::Width), 120);
}

TEST(GameUiActorTest, APurchaseTapsAnimatesAndLogsItsButton) {
  struct Row {
    Kind kind;
    float seconds;  // up and back
    const char* log;
  };
  const Row rows[] = {{Kind::Power, 0.3f, "Power button"},
                      {Kind::Width, 0.1f, "Capacity button"},
                      {Kind::Income, 0.3f, "Income button"}};
  for (const Row& row : rows) {
    HudScene scene;
    scene.Play();
    scene.haptics.played.clear();
    scene.Buy(row.kind);
    const auto& face = scene.ButtonOf(row.kind).transform();
    const int frames = static_cast<int>(row.seconds * 60.0f + 0.5f);
    scene.world.StepFrames(frames / 2);
    EXPECT_GT(face.localScale().x, 1.02f) << row.log << " grows";
    scene.world.StepFrames(frames - frames / 2 + 2);
    EXPECT_FLOAT_EQ(face.localScale().x, 1.0f) << row.log << " is back";
    EXPECT_EQ(scene.haptics.played, std::vector{Platform::HapticPreset::MediumImpact}) << row.log;
    EXPECT_EQ(scene.log.Count(Platform::LogType::Info, row.log), 1);
  }
}

// Two updates within 0.2 s: the first fill stops where it is, the second
// runs from there to its own end, and only the second says "Completed".
TEST(GameUiActorTest, ANewProgressUpdateTakesOverTheFill) {
  HudScene scene;
  scene.Play();
  Platform::Image& bar = *scene.menus->progressImage;
  scene.pusher->Push("OnProgressUpdate", 0.5f);
  scene.world.StepFrames(6);  // 0.1 s of 0.2 s: about halfway to 0.5
  const float stopped = bar.fillAmount();
  EXPECT_GT(stopped, 0.15f);
  EXPECT_LT(stopped, 0.35f);
  scene.pusher->Push("OnProgressUpdate", 1.0f);
  scene.world.StepFrames(1);
  EXPECT_GE(bar.fillAmount(), stopped) << "no jump back";
  EXPECT_LT(bar.fillAmount(), stopped + 0.15f) << "no jump ahead";
  scene.world.StepFrames(14);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  EXPECT_EQ(scene.log.Count(Platform::LogType::Info, "Completed"), 1);
  EXPECT_TRUE(scene.log.Contains("Completed1"));
  EXPECT_TRUE(scene.log.Contains("progress update0.5"));

  scene.pusher->Push("OnProgressUpdate", 0.0f);
  scene.world.StepFrames(6);
  EXPECT_GT(bar.fillAmount(), 0.2f) << "drains over 0.2 s";
  scene.world.StepFrames(8);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
}

// The panel lives in the in-game menu, which opens only after the prices
// are computed: a tap where a button will be, on the home screen, starts
// play and buys nothing; and play that starts without a play press (a
// level that ended before play, then continue) still has computed prices.
TEST(GameUiActorTest, NoPurchaseBeforeThePricesAreComputed) {
  {
    HudScene scene;
    EXPECT_FALSE(scene.menus->menu_InGame->IsActiveSelf());
    scene.Buy(Kind::Width);
    EXPECT_TRUE(scene.game->IsGameStarted()) << "tap to play";
    EXPECT_EQ(scene.Level(Kind::Width), 0);
    EXPECT_EQ(scene.Gold(), 1000);
  }
  HudScene early;
  FlowTest::LevelManager::Instance()->Debug_LevelComplete();
  early.world.StepFrames(2);
  early.Tap(HudScene::kContinuePoint);
  early.world.StepFrames(2);
  ASSERT_TRUE(early.menus->menu_InGame->IsActiveSelf());
  EXPECT_EQ(early.Price(Kind::Power), 100);
  EXPECT_EQ(early.Labels(Kind::Width), "LVL 1 / 60");
  early.Buy(Kind::Width);
  EXPECT_EQ(early.Gold(), 940);
}

TEST(GameUiActorTest, HostileTapsBuyNothingTheyShouldNot) {
  {
    HudScene scene(WithGold(120));
    scene.Play();
    scene.Tap(HudScene::kEmptyPoint);  // outside every button
    EXPECT_EQ(scene.Gold(), 120);
    // Two taps in one frame with gold for one purchase of Power.
    scene.TapAll({HudScene::PointOf(Kind::Power), HudScene::PointOf(Kind::Power)});
    EXPECT_EQ(scene.Level(Kind::Power), 1);
    EXPECT_EQ(scene.Gold(), 20);
  }
  {
    HudScene scene(WithGold(1000));
    scene.Play();
    // Gold for both: each tap pays the price it was shown.
    scene.TapAll({HudScene::PointOf(Kind::Power), HudScene::PointOf(Kind::Power)});
    EXPECT_EQ(scene.Level(Kind::Power), 2);
    EXPECT_EQ(scene.Gold(), 1000 - 100 - 250);
  }
  {
    HudScene scene(WithGold(1000));
    scene.Play();
    scene.Finish(true, 1.0f);
    scene.Tap(HudScene::kContinuePoint);  // the continue button is not shown yet
    scene.Buy(Kind::Width);               // the panel is, until the result menu opens
    EXPECT_TRUE(scene.game->IsGameOver());
    EXPECT_EQ(scene.Gold(), 940);
    scene.world.StepFrames(60);
    ASSERT_TRUE(scene.menus->menu_Success->IsActiveSelf());
    scene.Buy(Kind::Width);  // the result screen hides the panel
    EXPECT_EQ(scene.Gold(), 940);
    EXPECT_EQ(scene.Level(Kind::Width), 1);
    EXPECT_GE(scene.Gold(), 0);
  }
}

}  // namespace
