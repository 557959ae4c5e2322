// The core manager: made on demand, one per run, and its manager registry.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/CoreManager.hpp"
#include "framework/Manager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/framework/FrameworkProbe.hpp"

using namespace Vantorel::ManagerFramework;
using FrameworkTest::Calls;
using FrameworkTest::Note;

namespace CoreManagerTestTypes {

class Tower : public Manager<Tower> {
 protected:
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
  }
};

}  // namespace CoreManagerTestTypes

using namespace CoreManagerTestTypes;

class CoreManagerTest : public ::testing::Test {
 protected:
  int CountCores() { return static_cast<int>(world.FindAll<CoreManager>().size()); }
  Platform::CapturingLogSink log;
  FrameworkTest::Journal journal;
  Platform::World world;
};

TEST_F(CoreManagerTest, InstanceCreatesOneNamedObjectOnDemand) {
  EXPECT_FALSE(CoreManager::IsInitialized());
  CoreManager& core = CoreManager::_Instance();
  EXPECT_TRUE(CoreManager::IsInitialized());
  EXPECT_EQ(core.gameObject().name(), "[CoreManager]");
  EXPECT_EQ(core.gameObject().scene(), world.persistentScene());
  EXPECT_EQ(&CoreManager::_Instance(), &core);
  EXPECT_EQ(CountCores(), 1);
}

TEST_F(CoreManagerTest, InstanceAskedDuringASceneLoadIsReadyAtOnce) {
  world.LoadFirstScene([](Platform::World&) {
    CoreManager& core = CoreManager::_Instance();
    EXPECT_EQ(core.gameObject().scene().handle, 0);  // already persistent
  });
  EXPECT_EQ(CountCores(), 1);
}

TEST_F(CoreManagerTest, ASceneCoreManagerIsFoundNotDuplicated) {
  CoreManager& placed = world.CreateGameObject("placed").AddComponent<CoreManager>();
  EXPECT_EQ(&CoreManager::_Instance(), &placed);
  EXPECT_EQ(world.Find("[CoreManager]"), nullptr);
}

TEST_F(CoreManagerTest, ALaterCoreManagerDestroysItselfAndKeepsTheRegistry) {
  CoreManager& first = CoreManager::_Instance();
  Tower& tower = world.CreateGameObject("tower").AddComponent<Tower>();
  world.LoadScene(
      "Next", [](Platform::World& w) { w.CreateGameObject("second").AddComponent<CoreManager>(); });
  world.Step();
  EXPECT_EQ(CountCores(), 1);
  EXPECT_EQ(&CoreManager::_Instance(), &first);
  EXPECT_EQ(first._GetManager<Tower>(), &tower);
}

TEST_F(CoreManagerTest, TheFirstRegistrationOfAClassWins) {
  CoreManager& core = CoreManager::_Instance();
  Tower& a = world.CreateGameObject("a").AddComponent<Tower>();
  ASSERT_EQ(core._GetManager<Tower>(), &a);
  // A second object of the class, created inactive so it does not register.
  auto& holder = world.CreateGameObject("b");
  holder.SetActive(false);
  Tower& b = holder.AddComponent<Tower>();
  EXPECT_FALSE(core._RegisterManager(&b));
  EXPECT_FALSE(b.Registered);
  EXPECT_EQ(core._GetManager<Tower>(), &a);
}

TEST_F(CoreManagerTest, UnregisteringRemovesTheEntryWhateverItHolds) {
  CoreManager& core = CoreManager::_Instance();
  Tower& a = world.CreateGameObject("a").AddComponent<Tower>();
  world.Step();
  auto& holder = world.CreateGameObject("b");
  holder.SetActive(false);
  Tower& b = holder.AddComponent<Tower>();
  b.Registered = true;
  journal.Take();
  core._UnregisterManager(&b);
  EXPECT_EQ(core._GetManager<Tower>(), nullptr);
  EXPECT_FALSE(b.Registered);
  EXPECT_TRUE(a.Registered);  // untouched, though no longer in the registry
  // b's _Destroy ran: its listening switch was turned off (b never listened,
  // so only its hook reports) and its destruction is scheduled.
  EXPECT_EQ(journal.Take(), (Calls{"b.MB_Listen(false)"}));
  // A class that is not registered: nothing happens.
  journal.Take();
  core._UnregisterManager(&b);
  EXPECT_TRUE(journal.Take().empty());
}
