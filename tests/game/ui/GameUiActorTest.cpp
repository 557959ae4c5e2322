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

const char* StoredKey(Kind kind) {
  return kind == Kind::Power   ? "powerUpgradeLevel"
         : kind == Kind::Width ? "widthUpgradeLevel"
                               : "incomeUpgradeLevel";
}

std::string Stored(Kind kind, long long level) {
  return std::string("{\"") + StoredKey(kind) + "\":" + std::to_string(level) + "}";
}

// One row per kind, at its maximum (5) and past it (a store edited beyond the
// price table, held to the maximum when it is loaded): "MAX" on both labels,
// disabled with unlimited gold, and a tap buys nothing; the other kinds sell.
TEST(GameUiActorTest, ACompleteKindShowsMaxAndStaysDisabled) {
  for (Kind kind : kKinds) {
    for (long long stored : {5LL, 6LL, 50LL}) {
      const std::string what = std::string(KindName(kind)) + " stored at " + std::to_string(stored);
      const std::string player = Stored(kind, stored);
      HudScene scene(WithGold(2000000000, player.c_str()));
      scene.Play();
      EXPECT_EQ(scene.Level(kind), 5) << what;
      EXPECT_EQ(scene.Labels(kind), "MAX / MAX") << what;
      EXPECT_FALSE(scene.ButtonOf(kind).interactable()) << what;
      scene.Buy(kind);
      EXPECT_EQ(scene.Level(kind), 5) << what;
      EXPECT_EQ(scene.Gold(), 2000000000) << what;
      for (Kind other : kKinds) {
        if (other == kind) continue;
        EXPECT_TRUE(scene.ButtonOf(other).interactable()) << what << ", " << KindName(other);
        EXPECT_EQ(scene.Labels(other).substr(0, 6), "LVL 1 ") << what << ", " << KindName(other);
      }
    }
    // Buying the last level of a kind completes it.
    const std::string player = Stored(kind, 4);
    HudScene last(WithGold(100000, player.c_str()));
    last.Play();
    last.Buy(kind);
    EXPECT_EQ(last.Level(kind), 5) << KindName(kind);
    EXPECT_EQ(last.Labels(kind), "MAX / MAX") << KindName(kind);
    EXPECT_FALSE(last.ButtonOf(kind).interactable()) << KindName(kind);
  }
}

// Stored levels are outside data: below 0 they play as 0, past the maximum as
// the maximum, each with a logged error; the store keeps its text until the
// next change.
TEST(GameUiActorTest, StoredLevelsOutsideTheTableAreHeldAtLoad) {
  const char* stored =
      R"({"powerUpgradeLevel":50,"widthUpgradeLevel":-3,"incomeUpgradeLevel":2147483647})";
  HudScene scene(WithGold(1000, stored));
  EXPECT_EQ(scene.Level(Kind::Power), 5);
  EXPECT_EQ(scene.Level(Kind::Width), 0);
  EXPECT_EQ(scene.Level(Kind::Income), 5);
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error, "PlayerData: the stored"), 3);
  EXPECT_TRUE(scene.log.Contains("widthUpgradeLevel -3 is outside 0..5; playing with 0."));
  EXPECT_EQ(Platform::Preferences::Get("__ENTITY(PlayerData)#default"), stored);
  scene.Play();
  EXPECT_EQ(scene.Labels(Kind::Width), "LVL 1 / 60");
  scene.Buy(Kind::Width);
  EXPECT_EQ(Platform::Preferences::Get("__ENTITY(PlayerData)#default"),
            R"({"powerUpgradeLevel":5,"widthUpgradeLevel":1,"incomeUpgradeLevel":5})");
}

// With a maximum as high as the counter goes, the last levels still have a
// label, and a purchase the counter cannot hold takes no gold (the handlers
// are called directly: the buttons of a complete kind take no taps).
TEST(GameUiActorTest, AtTheCounterLimitNoGoldIsTakenForARefusedLevel) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  HudTest::HudSceneOptions options = WithGold(
      2000000000,
      R"({"powerUpgradeLevel":2147483646,"widthUpgradeLevel":2147483647,"incomeUpgradeLevel":2147483647})");
  options.settings.PowerMaxLevel = kTop;
  options.settings.WidthMaxLevel = kTop;
  options.settings.IncomeMaxLevel = kTop;
  options.settings.PowerUpgradeCostByLevel = 0;
  HudScene scene(options);
  scene.Play();
  EXPECT_EQ(scene.Labels(Kind::Power), "LVL 2147483647 / 100");
  scene.Buy(Kind::Power);
  EXPECT_EQ(scene.Level(Kind::Power), kTop);
  EXPECT_EQ(scene.Gold(), 2000000000 - 100);
  EXPECT_EQ(scene.Labels(Kind::Power), "MAX / MAX");
  const std::int32_t gold = scene.Gold();
  scene.menus->OnPowerButtonClick();
  scene.menus->OnWidthButtonClick();
  scene.menus->OnIncomeButtonClick();
  for (Kind kind : kKinds) EXPECT_EQ(scene.Level(kind), kTop) << KindName(kind);
  EXPECT_EQ(scene.Gold(), gold) << "no level bought, no gold taken";
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error, "the last the counter holds"), 3);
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
