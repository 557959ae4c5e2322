// Managers: one per class, registered with the core manager, surviving scene
// changes unless not persistent, and a second World that starts clean.
#include <gtest/gtest.h>

#include "framework/Actor.hpp"
#include "framework/CoreManager.hpp"
#include "framework/Manager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/framework/FrameworkProbe.hpp"

using namespace Vantorel::ManagerFramework;
using FrameworkTest::Calls;
using FrameworkTest::Note;

namespace ManagerTestTypes {

// Records only the awake hook and listening changes, which keeps the expected journals free of
// per-frame steps.
class Station : public Manager<Station> {
 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
  }
};
// Declared with another class as its type argument.
class Impostor : public Manager<Station> {};
// Needs a Station to belong to; the tests use it to see what happens when there is none.
class Crew : public Actor<Station> {};

}  // namespace ManagerTestTypes

using namespace ManagerTestTypes;

class ManagerTest : public ::testing::Test {
 protected:
  Platform::CapturingLogSink log;
  FrameworkTest::Journal journal;
};

TEST_F(ManagerTest, RegistersAtCreationAndListensFromItsFirstFrame) {
  Platform::World world;
  Station& station = world.CreateGameObject("station").AddComponent<Station>();
  // No listen entry yet: the manager is registered at creation but starts listening only with the
  // first Step.
  EXPECT_EQ(journal.Take(), (Calls{"station.MB_Awake"}));
  EXPECT_TRUE(station.Registered);
  EXPECT_EQ(Station::Instance(), &station);
  // Instance and the core manager's registry are separate lookups, so both must lead to the same
  // object.
  EXPECT_EQ(CoreManager::_Instance()._GetManager<Station>(), &station);
  // Creation alone has put the object in the persistent scene.
  EXPECT_EQ(station.gameObject().scene(), world.persistentScene());
  world.Step();
  EXPECT_EQ(journal.Take(), (Calls{"station.MB_Listen(true)"}));
}

TEST_F(ManagerTest, ASecondManagerOfTheClassDestroysItselfAndLeavesTheFirst) {
  Platform::World world;
  Station& first = world.CreateGameObject("first").AddComponent<Station>();
  Station& second = world.CreateGameObject("second").AddComponent<Station>();
  // The component is gone after the Step, so the plain reference can't be used then; a Ref turns
  // false instead.
  Platform::Ref<Station> secondRef(second);
  // The duplicate's MB_Awake must not run, so only the first manager appears.
  EXPECT_EQ(journal.Take(), (Calls{"first.MB_Awake"}));
  world.Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Station::Instance(), &first);
  EXPECT_TRUE(first.Registered);
  EXPECT_EQ(CoreManager::_Instance()._GetManager<Station>(), &first);
}

// Impostor passes Station as its type argument, so accepting it would put an object of the wrong
// class behind Station::Instance.
TEST_F(ManagerTest, AManagerWhoseTypeArgumentIsNotItsClassRefusesItself) {
  Platform::World world;
  Impostor& impostor = world.CreateGameObject("impostor").AddComponent<Impostor>();
  Platform::Ref<Impostor> ref(impostor);
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Station::Instance(), nullptr);
}

TEST_F(ManagerTest, DestroyingTheManagerClearsInstanceAndTheRegistry) {
  Platform::World world;
  Station& station = world.CreateGameObject("station").AddComponent<Station>();
  world.Step();
  // Drops the awake and the switch to listening, leaving only what the destruction causes.
  journal.Take();
  world.Destroy(station.gameObject());
  // The destruction is carried out by this Step, and the manager stops listening exactly once on
  // the way.
  world.Step();
  EXPECT_EQ(journal.Take(), (Calls{"station.MB_Listen(false)"}));
  EXPECT_EQ(Station::Instance(), nullptr);
  EXPECT_EQ(CoreManager::_Instance()._GetManager<Station>(), nullptr);
  // An actor made now finds no manager and goes.
  Crew& crew = world.CreateGameObject("crew").AddComponent<Crew>();
  Platform::Ref<Crew> ref(crew);
  world.Step();
  EXPECT_FALSE(ref);
}

TEST_F(ManagerTest, OnlyANonPersistentManagerGoesWhenTheActiveSceneChanges) {
  for (bool persistent : {true, false}) {
    SCOPED_TRACE(persistent ? "persistent" : "not persistent");
    Platform::World world;
    Station& station = world.CreateGameObject("station").AddComponent<Station>();
    // Set after the manager has woken, so the flag has to be read when the scene changes and not
    // at creation.
    station.Persistent = persistent;
    Platform::Ref<Station> ref(station);
    // Lets the manager start listening first; otherwise there would be no listening to switch off.
    world.Step();
    journal.Take();
    world.LoadScene("Next", nullptr);
    world.Step();
    // The Ref is true while the component lives, so its value must equal the persistent flag.
    EXPECT_EQ(static_cast<bool>(ref), persistent);
    // Destroy() stops listening at once, unregistering does it again.
    EXPECT_EQ(
        journal.Take(),
        persistent ? Calls{} : (Calls{"station.MB_Listen(false)", "station.MB_Listen(false)"}));
  }
}

TEST_F(ManagerTest, ASecondWorldIsASecondRun) {
  {
    Platform::World first;
    first.CreateGameObject("station").AddComponent<Station>();
    first.CreateGameObject("crew").AddComponent<Crew>();
    // Shows that the static state was really set, so the null checks after the first world's end
    // mean something.
    ASSERT_NE(Station::Instance(), nullptr);
  }
  EXPECT_EQ(Station::Instance(), nullptr);
  EXPECT_EQ(Crew::Manager(), nullptr);
  Platform::World second;
  // The core manager is made on demand, so a new world has none until its first manager appears.
  EXPECT_FALSE(CoreManager::IsInitialized());
  Station& station = second.CreateGameObject("station").AddComponent<Station>();
  EXPECT_TRUE(station.Registered);
  EXPECT_EQ(Station::Instance(), &station);
}
