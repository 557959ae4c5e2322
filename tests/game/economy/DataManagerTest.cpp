// The economy records and their managers: start-up loading and the gold
// floor, every change announced and saved, the exact stored texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "framework/Actor.hpp"
#include "game/economy/CurrencyManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Preferences.hpp"

using Game::Managers::CurrencyManager;
using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;

namespace {

// The storage keys are written out in full here, so a changed key in the managers makes these
// tests fail instead of leaving saved records unfound.
const char* kGold = "__ENTITY(CurrencyData)#default";
const char* kPlayer = "__ENTITY(PlayerData)#default";

// Listens on the DataManager and CurrencyManager buses, as the HUD and the
// tornado do.
class Listener : public Vantorel::ManagerFramework::Actor<DataManager> {
 public:
  // Events of both buses in the order they arrive. Those from the CurrencyManager carry its name
  // in front, as both buses use the event name "ShowCurrency".
  std::vector<std::string> heard;

 protected:
  void MB_Listen(bool status) override {
    // Subscribes or unsubscribes the same event and handler pair, depending on status. It is
    // generic because the two buses are different types with their own Subscription types.
    auto on = [status](auto& bus, const char* e, auto s) {
      status ? bus.Subscribe(e, s) : bus.Unsubscribe(e, s);
    };
    DataManager& data = *DataManager::Instance();
    on(data, "ShowCurrency", Subscription<DataManager>(this, &Listener::Gold));
    on(data, "OnPowerUpgrade", Subscription<DataManager>(this, &Listener::Power));
    on(data, "OnWidthUpdate", Subscription<DataManager>(this, &Listener::Width));
    // Most scenes here have no CurrencyManager, and Instance() is then null. The DataManager is
    // required.
    if (CurrencyManager* currency = CurrencyManager::Instance()) {
      on(*currency, "ShowCurrency", Subscription<CurrencyManager>(this, &Listener::OtherGold));
    }
  }

 private:
  void Gold(Arguments& a) {
    heard.push_back("ShowCurrency " + std::to_string(a.Get<std::int32_t>(0)));
  }
  void OtherGold(Arguments& a) {
    heard.push_back("CurrencyManager ShowCurrency " + std::to_string(a.Get<std::int32_t>(0)));
  }
  void Power(Arguments&) { heard.push_back("OnPowerUpgrade"); }
  void Width(Arguments&) { heard.push_back("OnWidthUpdate"); }
};

struct EconomyScene {
  // A null text leaves its record out of the store, as on a first run. The floor is the
  // DataManager's; a CurrencyManager gets 50 more, so a test can tell which of the two was
  // applied.
  explicit EconomyScene(std::int32_t floor = 0, const char* storedGold = nullptr,
                        bool withCurrencyManager = false, const char* storedPlayer = nullptr) {
    world.LoadFirstScene([&](Platform::World& w) {
      if (storedGold) Platform::Preferences::Set(kGold, storedGold);
      if (storedPlayer) Platform::Preferences::Set(kPlayer, storedPlayer);
      w.CreateGameObject("GameManager").AddComponent<GameManager>();
      data = &w.CreateGameObject("DataManager").AddComponent<DataManager>();
      // Set before the first step, because the managers load the records and apply their floors in
      // their start steps.
      data->defaultCurrencyAmount = floor;
      if (withCurrencyManager) {
        currency = &w.CreateGameObject("CurrencyManager").AddComponent<CurrencyManager>();
        currency->defaultCurrencyAmount = floor + 50;
      }
      listener = &w.CreateGameObject("Hud").AddComponent<Listener>();
    });
    world.Step();
  }
  // Hands over the events and empties the list, so each call returns just what came since the last
  // one. Tests also call it without using the result, to drop the start-up announcement.
  std::vector<std::string> Heard() { return std::exchange(listener->heard, {}); }

  // Declared before the world, so it is there while the scene is built and is destroyed after it.
  Platform::CapturingLogSink log;
  Platform::World world;
  DataManager* data = nullptr;
  CurrencyManager* currency = nullptr;
  Listener* listener = nullptr;
};

}  // namespace

TEST(DataManagerTest, FirstRunStartsWithTheLargerOfTheStartingGoldAndTheFloor) {
  // A new record holds 100 gold. A floor of 0 leaves that alone, and one of 250 raises it.
  for (auto [floor, gold] : {std::pair{0, 100}, std::pair{250, 250}}) {
    EconomyScene scene(floor);
    EXPECT_EQ(scene.data->CurrencyData()->Gold, gold);
    EXPECT_EQ(scene.data->PlayerData()->powerUpgradeLevel, 0);
    EXPECT_EQ(scene.data->PlayerData()->widthUpgradeLevel, 0);
    EXPECT_EQ(scene.data->PlayerData()->incomeUpgradeLevel, 0);
    // The first "GameStatus_Init" is answered with the gold.
    EXPECT_EQ(scene.Heard(), std::vector<std::string>{"ShowCurrency " + std::to_string(gold)});
    EXPECT_FALSE(Platform::Preferences::Has(kGold)) << "nothing stored before a change";
    EXPECT_FALSE(Platform::Preferences::Has(kPlayer));
  }
}

TEST(DataManagerTest, TheFloorRaisesTheGoldInMemoryOnly) {
  EconomyScene scene(300, R"({"Gold":120})");
  EXPECT_EQ(scene.data->CurrencyData()->Gold, 300);
  // Raising 120 to 300 at start writes nothing. The raised amount reaches the store with the next
  // change, as 305.
  EXPECT_EQ(Platform::Preferences::Get(kGold), R"({"Gold":120})");
  scene.data->AddCurrency(5);
  EXPECT_EQ(Platform::Preferences::Get(kGold), R"({"Gold":305})");
}

TEST(DataManagerTest, EveryGoldChangeIsSavedAndAnnouncedEvenByZeroAndBelowZero) {
  EconomyScene scene;
  scene.Heard();
  scene.data->AddCurrency(50);
  scene.data->AddCurrency(0);
  // 150 less 200 gives -50, which is kept, announced and saved. The floor of 0 is applied at start
  // and not again on a change.
  scene.data->SubstractCurrency(200);
  EXPECT_EQ(scene.Heard(),
            (std::vector<std::string>{"ShowCurrency 150", "ShowCurrency 150", "ShowCurrency -50"}));
  EXPECT_EQ(Platform::Preferences::Get(kGold), R"({"Gold":-50})");
}

TEST(DataManagerTest, UpgradesSaveAndOnlyPowerAndWidthAreAnnounced) {
  EconomyScene scene;
  scene.Heard();
  scene.data->PowerUpgrade();
  scene.data->WidthUpgrade();
  // Income is raised twice, so its 2 in the saved text tells it apart from the other counters.
  // Neither call adds an event.
  scene.data->IncomeUpgrade();
  scene.data->IncomeUpgrade();
  EXPECT_EQ(scene.Heard(), (std::vector<std::string>{"OnPowerUpgrade", "OnWidthUpdate"}));
  EXPECT_EQ(Platform::Preferences::Get(kPlayer),
            R"({"powerUpgradeLevel":1,"widthUpgradeLevel":1,"incomeUpgradeLevel":2})");
  // The reset is called on the record and not on the manager, yet the store is updated: the record
  // saves itself, without an announcement.
  scene.data->PlayerData()->ResetPlayer();
  EXPECT_TRUE(scene.Heard().empty());
  EXPECT_EQ(Platform::Preferences::Get(kPlayer),
            R"({"powerUpgradeLevel":0,"widthUpgradeLevel":0,"incomeUpgradeLevel":0})");
  EXPECT_EQ(scene.data->CurrencyData()->Gold, 100) << "a reset keeps the gold";
}

TEST(DataManagerTest, StoredRecordsAreLoadedAtStart) {
  Platform::CapturingLogSink log;
  Platform::World world;
  DataManager* data = nullptr;
  world.LoadFirstScene([&](Platform::World& w) {
    Platform::Preferences::Set(kPlayer, R"({"powerUpgradeLevel":3,"incomeUpgradeLevel":1})");
    // The gold is a text where a number belongs. Loading goes member by member, so the bad one is
    // logged by name and the field keeps its default of 100.
    Platform::Preferences::Set(kGold, R"({"Gold":"lots"})");
    data = &w.CreateGameObject("DataManager").AddComponent<DataManager>();
  });
  world.Step();
  EXPECT_EQ(data->PlayerData()->powerUpgradeLevel, 3);
  EXPECT_EQ(data->PlayerData()->widthUpgradeLevel, 0) << "absent in an older text: default kept";
  EXPECT_EQ(data->PlayerData()->incomeUpgradeLevel, 1);
  EXPECT_EQ(data->CurrencyData()->Gold, 100) << "a member of the wrong type keeps its field";
  EXPECT_TRUE(log.Contains("Gold"));
}

TEST(DataManagerTest, ACurrencyManagerSharesTheRecordAndAnnouncesOnItsOwnBus) {
  EconomyScene scene(0, R"({"Gold":20})", true);
  // Both managers must hold the same record object. With a copy each, a save by one would
  // overwrite the other's changes.
  EXPECT_EQ(scene.currency->CurrencyData(), scene.data->CurrencyData());
  // Each applies its own floor in its own start step: DataManager 0, then
  // CurrencyManager 50 (both are managers without an order of their own;
  // DataManager was created first).
  EXPECT_EQ(scene.data->CurrencyData()->Gold, 50);
  // The DataManager also announces 50, not the stored 20, so the announcements come after both
  // start steps have applied their floors.
  const auto heard = scene.Heard();
  EXPECT_EQ(heard,
            (std::vector<std::string>{"ShowCurrency 50", "CurrencyManager ShowCurrency 50"}));
  scene.currency->AddCurrency(10);
  EXPECT_TRUE(scene.Heard().empty()) << "CurrencyManager announces nothing on a change";
  EXPECT_EQ(Platform::Preferences::Get(kGold), R"({"Gold":60})");
}

TEST(DataManagerTest, GoldStopsAtThe32BitLimits) {
  EconomyScene scene(0, R"({"Gold":2147483600})");
  // Only 47 more fit below the limit. The sum stops there instead of wrapping to a negative
  // amount.
  scene.data->AddCurrency(1000);
  EXPECT_EQ(scene.data->CurrencyData()->Gold, 2147483647);
}

// Each upgrade saves the record by itself: nothing else need follow it.
TEST(DataManagerTest, EachUpgradeSavesOnItsOwn) {
  struct Case {
    void (DataManager::*upgrade)();
    const char* saved;
  };
  const Case cases[] = {
      {&DataManager::PowerUpgrade,
       R"({"powerUpgradeLevel":1,"widthUpgradeLevel":0,"incomeUpgradeLevel":0})"},
      {&DataManager::WidthUpgrade,
       R"({"powerUpgradeLevel":0,"widthUpgradeLevel":1,"incomeUpgradeLevel":0})"},
      {&DataManager::IncomeUpgrade,
       R"({"powerUpgradeLevel":0,"widthUpgradeLevel":0,"incomeUpgradeLevel":1})"},
  };
  // Each case expects the other two counters at 0, so it needs a scene of its own in which nothing
  // saved by the case before is left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    EconomyScene scene;
    (scene.data->*c.upgrade)();
    EXPECT_EQ(Platform::Preferences::Get(kPlayer), c.saved);
  }
}

// Upgrade counters at the 32-bit limit (a damaged or edited store) stay there
// with a logged error instead of wrapping to a negative number.
TEST(DataManagerTest, UpgradeCountersStopAtTheLimit) {
  const char* stored =
      R"({"powerUpgradeLevel":2147483647,"widthUpgradeLevel":2147483647,"incomeUpgradeLevel":2147483647})";
  EconomyScene scene(0, nullptr, false, stored);
  scene.data->PowerUpgrade();
  scene.data->WidthUpgrade();
  scene.data->IncomeUpgrade();
  const ::PlayerData& player = *scene.data->PlayerData();
  EXPECT_EQ(player.powerUpgradeLevel, 2147483647);
  EXPECT_EQ(player.widthUpgradeLevel, 2147483647);
  EXPECT_EQ(player.incomeUpgradeLevel, 2147483647);
  // One error for each of the three calls. The stored text stays as it was, since no counter
  // moved.
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error, "the last the counter holds"), 3);
  EXPECT_EQ(Platform::Preferences::Get(kPlayer), stored);
}

TEST(SettingsManagerTest, AMissingRecordIsReportedOnceAndReadsAsZero) {
  Platform::CapturingLogSink log;
  Platform::World world;
  world.LoadFirstScene([](Platform::World& w) {
    w.CreateGameObject("SettingsManager").AddComponent<Game::Managers::SettingsManager>();
  });
  // Without a record the accessor still returns a reference that can be read, with its numbers at
  // 0. The error is logged once although it is called twice, so reading settings every frame does
  // not flood the log.
  EXPECT_EQ(Game::Managers::SettingsManager::GameSettings().PowerBase, 0);
  EXPECT_EQ(Game::Managers::SettingsManager::GameSettings().PowerMaxLevel, 0);
  EXPECT_EQ(
      log.Count(Platform::LogType::Error, "SettingsManager has no GameSettings record assigned."),
      1);
  auto settings = std::make_shared<GameSettings>();
  settings->PowerBase = 10;
  Game::Managers::SettingsManager::Instance()->gameSettings = settings;
  // Comparing addresses shows that a record assigned later takes over from the zero one and is
  // returned itself, not as a copy, so later changes to it are seen by the readers.
  EXPECT_EQ(&Game::Managers::SettingsManager::GameSettings(), settings.get());
}
