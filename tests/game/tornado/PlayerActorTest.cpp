// The player actor in a real city built by the level template: breaking by
// power, the payout above 30 pieces, the sell steps, bills, the size that
// follows the upgrades, and the brick pool guarded against a second release.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>

#include "base/levels/LevelActor.hpp"
#include "content/templates/MoneyTextTemplate.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/economy/Brick.hpp"
#include "game/economy/Money.hpp"
#include "game/economy/MoneyText.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/economy/SellArea.hpp"
#include "platform/camera/CameraNoise.hpp"
#include "platform/camera/CameraOffset.hpp"
#include "platform/input/InputService.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/ui/WorldText.hpp"
#include "tests/content/CityGame.hpp"

using Game::Actors::Building;
using Game::Actors::PlayerActor;
using PlayTest::CityGame;
using PlayTest::House;

namespace {

Platform::Collider& ColliderOf(Building& b) {
  return *b.Get<Platform::BoxCollider>();
}

Building& WithPower(CityGame& game, std::int32_t power) {
  for (Building* b : game.buildings()) {
    if (b->BuildingPower() == power) return *b;
  }
  throw std::logic_error("no such building");
}

std::vector<BuildingPiece*> Pieces(Building& b) {
  std::vector<BuildingPiece*> out;
  for (const auto& p : b.pieces) out.push_back(p.Get());
  return out;
}

// The selling set-up: a city of one house of power 10 with play started, and
// the tornado, the sell area's collider and the pools at hand.
class PlayerActorSellingTest : public ::testing::Test {
 protected:
  static Content::CityLayout OneHouse() {
    auto city = PlayTest::QuietCity();
    city.buildings = {House({-8, 0, 0}, 10)};
    return city;
  }
  PlayerActorSellingTest() { game.Play(); }

  CityGame game{OneHouse()};
  PlayerActor& tornado = game.tornado();
  Platform::Collider& sell = *game.world.FindFirst<SellArea>()->Get<Platform::BoxCollider>();
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
};

}  // namespace

TEST(PlayerActorTest, BreaksWhatIsNotStrongerAndShakesAtWhatIs) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10), House({8, 0, 0}, 11)};
  CityGame game(city);
  auto& tornado = game.tornado();
  Building& equal = WithPower(game, 10);
  Building& stronger = WithPower(game, 11);

  // Before play nothing at all happens.
  tornado.OnTriggerBegin(ColliderOf(stronger));
  tornado.OnTriggerBegin(ColliderOf(equal));
  EXPECT_FALSE(equal.AbleToBreak());
  EXPECT_EQ(game.log.Count(Platform::LogType::Info, "asdasd"), 0);

  game.Play();
  tornado.OnTriggerBegin(ColliderOf(stronger));
  EXPECT_FALSE(stronger.AbleToBreak());
  EXPECT_EQ(game.log.Count(Platform::LogType::Info, "asdasd11"), 1);
  auto* cameras = CameraManager::Instance();
  EXPECT_EQ(cameras->CurrentCamera()->noise()->amplitudeGain(), 2.0f);
  EXPECT_EQ(cameras->shakeTimer, 0.4f);
  // Pieces of a building not broken open are ignored.
  tornado.OnTriggerBegin(*stronger.pieces[0]->Get<Platform::MeshCollider>());
  EXPECT_EQ(tornado.pieceCapacity, 0);

  tornado.OnTriggerBegin(ColliderOf(equal));
  EXPECT_TRUE(equal.AbleToBreak());
  game.Seconds(0.5f);
  EXPECT_EQ(cameras->CurrentCamera()->noise()->amplitudeGain(), 0.0f) << "the shake is over";
}

TEST(PlayerActorTest, TheThirtyFirstPiecePaysOneIncomeWithAFloatingText) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10, {4, 4, 2}), House({8, 0, 0}, 10)};
  CityGame game(city);
  game.Play();
  auto& tornado = game.tornado();
  Building& tower = *game.buildings()[0];
  tornado.OnTriggerBegin(ColliderOf(tower));
  game.world.Step(PlayTest::kFrame);
  const std::int32_t gold = game.gold();
  std::vector<BuildingPiece*> pieces = Pieces(tower);
  ASSERT_EQ(pieces.size(), 32u);
  for (int n = 0; n < 30; ++n)
    tornado.OnTriggerBegin(*pieces[static_cast<size_t>(n)]->meshCollider);
  EXPECT_EQ(tornado.pieceCapacity, 30);
  EXPECT_EQ(game.gold(), gold) << "the 30th pays nothing";
  tornado.OnTriggerBegin(*pieces[30]->meshCollider);
  EXPECT_EQ(tornado.pieceCapacity, 1);
  EXPECT_EQ(game.gold(), gold + tornado.GetPlayerIncome());
  auto* pools = ObjectPoolManager::Instance();
  ASSERT_EQ(pools->MoneyTextPool->ActiveCount(), 1);
  MoneyText* text = game.world.FindFirst<MoneyText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text->text(), "+10$");
  game.Seconds(2.1f);
  EXPECT_EQ(pools->MoneyTextPool->ActiveCount(), 0) << "back in its pool after 2 s";
}

TEST_F(PlayerActorSellingTest, SellingTwelvePiecesLeavesTwoAndTheBillsPayFiftyEach) {
  tornado.pieceCapacity = 12;
  tornado.OnTriggerContinue(sell);
  EXPECT_EQ(tornado.pieceCapacity, 7);
  tornado.OnTriggerContinue(sell);  // the gate is closed until the step is over
  EXPECT_EQ(tornado.pieceCapacity, 7);
  game.world.Step(PlayTest::kFrame);
  tornado.OnTriggerContinue(sell);
  EXPECT_EQ(tornado.pieceCapacity, 2);
  game.world.Step(PlayTest::kFrame);
  tornado.OnTriggerContinue(sell);
  EXPECT_EQ(tornado.pieceCapacity, 2) << "fewer than 5: nothing sold";
  EXPECT_FALSE(tornado.ableToSell) << "the gate still closes";
  EXPECT_EQ(pools->BrickPool->ActiveCount(), 2);

  game.Seconds(0.6f);
  EXPECT_EQ(pools->BrickPool->ActiveCount(), 0) << "both landed and went back";
  std::vector<Money*> bills = game.world.FindAll<Money>();
  ASSERT_EQ(bills.size(), 2u);
  game.Seconds(0.7f);  // landed in the money area

  // 50 gold a bill whatever the Income level.
  game.data().PlayerData()->incomeUpgradeLevel = 3;
  const std::int32_t gold = game.gold();
  Platform::Ref<Platform::GameObject> first = bills[0]->gameObject();
  tornado.OnTriggerBegin(*bills[0]->collider);
  tornado.OnTriggerBegin(*bills[1]->collider);
  EXPECT_EQ(game.gold(), gold + 100);
  game.world.Step(PlayTest::kFrame);
  EXPECT_FALSE(bills[0]->collider->enabled()) << "a picked-up bill cannot be picked again";
  game.Seconds(1.7f);
  EXPECT_FALSE(first) << "the bill is removed at the end of its pickup";
}

TEST(PlayerActorTest, BillsGrowWithPowerFromLevelTwo) {
  const std::pair<int, float> sizes[] = {{0, 0.8f}, {1, 0.8f}, {2, 1.2f}, {3, 1.6f}};
  for (const auto& [power, size] : sizes) EXPECT_FLOAT_EQ(Money::SizeFor(power), size) << power;
}

TEST_F(PlayerActorSellingTest, SizeWidthAndCameraFollowTheUpgrades) {
  EXPECT_EQ(tornado.colliderWidth->localScale().z, 8.0f);  // 1 x (3 + 0 + 0) + 0 + 5 + 0
  game.Seconds(1.5f);                                      // the first level-up burst is not played
  EXPECT_FALSE(tornado.levelUpParticle->isPlaying());
  game.data().PowerUpgrade();
  EXPECT_TRUE(tornado.levelUpParticle->isPlaying()) << "a Power upgrade plays it";
  game.data().PowerUpgrade();
  game.data().WidthUpgrade();
  EXPECT_EQ(tornado.GetPlayerPower(), 30);
  EXPECT_EQ(tornado.GetPlayerWidth(), 8);
  EXPECT_EQ(tornado.colliderWidth->localScale().z, 16.0f);
  EXPECT_FLOAT_EQ(tornado.playerVisual->localScale().x, 1.3f);
  EXPECT_FLOAT_EQ(tornado.brickParentTransform->localPosition().y, 1.8f);
  EXPECT_EQ(CameraManager::Instance()->CurrentCamera()->offset()->offset(),
            Platform::Vector3(0, 1, -(24 + 20 + 2.5f)));
}

TEST_F(PlayerActorSellingTest, ABrickInFlightWhenALevelIsSetUpIsHeldOnce) {
  tornado.pieceCapacity = 5;
  tornado.OnTriggerContinue(sell);
  ASSERT_EQ(pools->BrickPool->ActiveCount(), 1);
  Brick* brick = game.world.FindFirst<Brick>();
  game.world.Step(PlayTest::kFrame);
  ASSERT_TRUE(brick->InFlight());

  // A new level is set up while the brick flies (announced as the level
  // manager does, with the level asset).
  game.levelBus->Push("InitLevel",
                      static_cast<const Vantorel::Helpers::Level*>(
                          Vantorel::Managers::LevelManager::Instance()->levelData.get()));
  EXPECT_EQ(pools->BrickPool->HeldCount(), 1);
  EXPECT_FALSE(brick->InFlight());
  game.Seconds(1);
  EXPECT_EQ(pools->BrickPool->HeldCount(), 1) << "the flight did not land and release it again";
  EXPECT_TRUE(game.world.FindAll<Money>().empty()) << "and spawned no bill";
  Platform::GameObject& a = pools->GetBrick();
  Platform::GameObject& b = pools->GetBrick();
  EXPECT_NE(&a, &b);
}

// A brick that cannot be had sells nothing and takes nothing: the load stays,
// the gate reopens, the failure is logged once, and selling goes on as soon
// as bricks come again.
TEST_F(PlayerActorSellingTest, ABrickThatCannotBeHadTakesNoPiecesAndJamsNothing) {
  std::unique_ptr<ObjectPoolManager::Pool> working = std::move(pools->BrickPool);
  using Pool = ObjectPoolManager::Pool;
  const std::function<Platform::Ref<Platform::GameObject>()> failures[] = {
      []() -> Platform::Ref<Platform::GameObject> {
        throw std::invalid_argument("Spawn: the template is empty.");
      },
      [this] { return Platform::Ref<Platform::GameObject>(game.world.CreateGameObject("Plain")); },
  };
  for (const auto& make : failures) {
    pools->BrickPool = std::make_unique<Pool>(make);
    tornado.pieceCapacity = 12;
    for (int step = 0; step < 3; ++step) {
      tornado.OnTriggerContinue(sell);
      EXPECT_EQ(tornado.pieceCapacity, 12) << "step " << step;
      EXPECT_FALSE(tornado.ableToSell);
      game.world.Step(PlayTest::kFrame);
      EXPECT_TRUE(tornado.ableToSell) << "the gate reopens, step " << step;
    }
  }
  EXPECT_EQ(pools->BrickPool->HeldCount(), 1) << "the object without a Brick went back";
  EXPECT_EQ(game.log.Count(Platform::LogType::Error, "PlayerActor: no brick to sell"), 1);
  pools->BrickPool = std::move(working);
  tornado.OnTriggerContinue(sell);
  EXPECT_EQ(tornado.pieceCapacity, 7) << "selling goes on";

  // No pool manager at all: nothing sold, nothing lost.
  game.world.Destroy(pools->gameObject());
  game.world.Step(PlayTest::kFrame);
  ASSERT_EQ(ObjectPoolManager::Instance(), nullptr);
  game.Seconds(0.1f);
  tornado.OnTriggerContinue(sell);
  EXPECT_EQ(tornado.pieceCapacity, 7);
  game.world.Step(PlayTest::kFrame);
  EXPECT_TRUE(tornado.ableToSell);
}

// Stored levels and authored tuning are outside data: the 32-bit formulas
// hold at the edge instead of overflowing (and wrapping to a weak tornado).
TEST_F(PlayerActorSellingTest, PowerWidthAndIncomeHoldAtThe32BitEdge) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  struct Row {
    std::int32_t base, increase, level;  // the same three for every kind
    std::int32_t power, width, income;
  };
  const Row rows[] = {
      {10, 10, 2, 30, 160, 30},  // 10 x (10 + 2 + 4) wide
      {kTop, kTop, kTop, kTop, kTop, kTop},
      {10, 10, 70000, 700010, kTop, 700010},  // P x P alone is past the edge
      {0, 1, kTop, kTop, kTop, kTop},         // and so is I + 1
  };
  GameSettings& s = *game.content.settings;
  ::PlayerData& player = *game.data().PlayerData();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    s.PowerBase = s.WidthBase = row.base;
    s.PowerIncreaseByLevel = s.WidthIncreaseByLevel = s.IncomeIncreaseByLevel = row.increase;
    player.powerUpgradeLevel = player.widthUpgradeLevel = player.incomeUpgradeLevel = row.level;
    EXPECT_EQ(tornado.GetPlayerPower(), row.power);
    EXPECT_EQ(tornado.GetPlayerWidth(), row.width);
    EXPECT_EQ(tornado.GetPlayerIncome(), row.income);
  }
}

TEST_F(PlayerActorSellingTest, AMoneyTextShownInALevelIsReusedByTheNext) {
  Building& house = *game.buildings()[0];
  tornado.OnTriggerBegin(ColliderOf(house));
  game.world.Step(PlayTest::kFrame);
  tornado.pieceCapacity = 30;
  tornado.OnTriggerBegin(*house.pieces[0]->meshCollider);  // the 31st: a text above the tornado
  game.Seconds(2.1f);                                      // back in the pool
  ASSERT_EQ(pools->MoneyTextPool->HeldCount(), 1);
  Platform::Ref<MoneyText> shown;
  for (auto* t : pools->moneyTextPoolParent->gameObject().FindAllInChildren<MoneyText>(true)) {
    shown = t;
  }
  ASSERT_TRUE(shown) << "held under the pool's node";
  game.world.Destroy(Vantorel::Managers::LevelManager::Instance()->levelActor->gameObject());
  game.world.Step(PlayTest::kFrame);
  Platform::GameObject& text = pools->GetMoneyText();
  EXPECT_EQ(text.Get<MoneyText>(), shown.Get()) << "the held text was reused, not remade";
}

TEST(PlayerActorTest, TheConverterAnswersEachLandedBrickWithOneBill) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10)};
  CityGame game(city);
  // A payload of another type fails its cast before any bill is made.
  EXPECT_ANY_THROW(game.levelBus->Push("MoneySpawn", 5.0f));
  EXPECT_TRUE(game.world.FindAll<Money>().empty());
  game.levelBus->Push("MoneySpawn", 5);
  game.levelBus->Push("MoneySpawn", 5);
  const std::vector<Money*> bills = game.world.FindAll<Money>();
  ASSERT_EQ(bills.size(), 2u);
  EXPECT_EQ(bills[0]->moneyValue, Money::kWorth);
  EXPECT_TRUE(bills[0]->gameObject().HasTag("Money"));
  game.Seconds(0.7f);
  // Landed in the money area, on the floor in front of the machine.
  for (Money* bill : bills) {
    EXPECT_NEAR(bill->transform().position().y, 0.05f, 1e-3f);
    EXPECT_LT(bill->transform().position().x, 17.0f);
  }
}

TEST(PlayerActorTest, TheUpgradeAreaIsAnnouncedOnEnterAndExit) {
  auto city = PlayTest::QuietCity();
  city.buildings = {House({-8, 0, 0}, 10)};
  city.upgradeArea = Content::CityLayout::Area{{-12, 0, -30}, {6, 6}};
  CityGame game(city);
  game.Play();
  Platform::GameObject* area = game.world.FindWithTag("UpgradeArea");
  ASSERT_NE(area, nullptr);
  auto& tornado = game.tornado();
  tornado.OnTriggerBegin(*area->Get<Platform::BoxCollider>());
  tornado.OnTriggerEnd(*area->Get<Platform::BoxCollider>());
  EXPECT_EQ(game.levelBus->heard, (std::vector<std::string>{"enter", "exit"}));

  // And for real: the finger drives the tornado west into the area and on.
  game.levelBus->heard.clear();
  auto& input = Platform::InputService::Of(game.world);
  input.Queue(Platform::InputEvent::PointerDown({540, 480}));
  input.Queue(Platform::InputEvent::PointerMove({400, 480}));
  game.Seconds(2.5f);
  EXPECT_EQ(game.levelBus->heard, (std::vector<std::string>{"enter", "exit"}));
}
