// Actors: finding and sharing their manager, registering, pushing on its bus,
// destroying themselves, and what reaches MB_Listen around Destroy() and quit.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/Actor.hpp"
#include "framework/CoreManager.hpp"
#include "framework/Manager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/framework/FrameworkProbe.hpp"

using namespace Vantorel::ManagerFramework;
using FrameworkTest::Calls;
using FrameworkTest::Note;

namespace ActorTestTypes {

class Hub : public Manager<Hub> {
 public:
  using Manager::DestroyActor;
  using Manager::Publish;

 protected:
  void MB_OnDestroy() override { Note(*this, "actors left: " + std::to_string(Actors().size())); }
};
class Lonely : public Manager<Lonely> {};

// Subscribes "Ping" in MB_Listen(true) and removes it in MB_Listen(false).
class Listener : public Actor<Hub> {
 public:
  using Actor::Destroy;
  using Actor::Push;
  Arguments* lastArguments = nullptr;
  size_t lastSize = 99;
  void Ping(Arguments& arguments) {
    Note(*this, "Ping");
    lastArguments = &arguments;
    lastSize = arguments.size();
  }

 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
    if (!Hub::Instance()) return;
    if (status) {
      Hub::Instance()->Subscribe("Ping", {this, &Listener::Ping}, Priority::Medium);
    } else {
      Hub::Instance()->Unsubscribe("Ping", {this, &Listener::Ping}, Priority::Medium);
    }
  }
};
class OtherListener : public Listener {};

class Stray : public Actor<Lonely> {
 protected:
  void MB_Awake() override { Note(*this, "MB_Awake"); }
  void MB_Listen(bool status) override {
    Note(*this, status ? "MB_Listen(true)" : "MB_Listen(false)");
  }
};

}  // namespace ActorTestTypes

using namespace ActorTestTypes;

class ActorTest : public ::testing::Test {
 protected:
  Hub& MakeHub(const char* name = "hub") {
    return world.CreateGameObject(name).AddComponent<Hub>();
  }
  Listener& MakeListener(const char* name) {
    return world.CreateGameObject(name).AddComponent<Listener>();
  }
  int CountNamed(const std::string& name) {
    auto all = world.AllGameObjects();
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [&](auto* o) { return o->name() == name; }));
  }

  Platform::CapturingLogSink log;
  FrameworkTest::Journal journal;
  Platform::World world;
};

TEST_F(ActorTest, RegistersListensAndPushesThroughItsManager) {
  Hub& hub = MakeHub();
  Listener& a = MakeListener("a");
  EXPECT_EQ(journal.Take(), (Calls{"a.MB_Listen(true)", "a.MB_Awake"}));
  EXPECT_TRUE(a.Registered);
  EXPECT_EQ(Listener::Manager(), &hub);
  // Without arguments the handlers get an empty array; all have run when
  // Push returns true.
  EXPECT_TRUE(a.Push("Ping"));
  EXPECT_EQ(journal.Take(), (Calls{"a.Ping"}));
  EXPECT_NE(a.lastArguments, nullptr);
  EXPECT_EQ(a.lastSize, 0u);
  EXPECT_TRUE(a.Push("NobodyListens", 1.5f));
}

TEST_F(ActorTest, WithoutItsManagerAnActorDestroysItselfSilently) {
  for (bool withCore : {false, true}) {
    SCOPED_TRACE(withCore ? "core manager present" : "no core manager");
    Platform::World run;
    Platform::CapturingLogSink quiet;
    if (withCore) run.CreateGameObject("core").AddComponent<CoreManager>();
    Stray& stray = run.CreateGameObject("stray").AddComponent<Stray>();
    EXPECT_TRUE(journal.Take().empty());  // no MB_Listen, no MB_Awake
    EXPECT_FALSE(stray.Registered);
    Platform::Ref<Stray> ref(stray);
    run.Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(run.Find("stray"), nullptr);  // the component goes, not the object
    EXPECT_EQ(run.Find("[CoreManager]") != nullptr, !withCore);
    EXPECT_TRUE(CoreManager::IsInitialized());
    // Silent: no warning, and (with logging on) no listening or destroying line.
    EXPECT_EQ(quiet.Count(Platform::LogType::Warning), 0);
    EXPECT_FALSE(quiet.Contains("Listen status"));
    EXPECT_FALSE(quiet.Contains("destroying"));
  }
}

TEST_F(ActorTest, ActorsShareTheManagerAndALaterOneFindsItsReplacement) {
  Hub& first = MakeHub("first");
  Listener& a = MakeListener("a");
  Listener& b = MakeListener("b");
  EXPECT_EQ(Listener::Manager(), &first);
  EXPECT_EQ(first.Actors(), (std::vector<Actor<Hub>*>{&a, &b}));

  world.Destroy(first.gameObject());
  world.Step();
  EXPECT_EQ(Listener::Manager(), nullptr);
  EXPECT_EQ(Hub::Instance(), nullptr);

  Hub& second = MakeHub("second");
  journal.Take();
  Listener& c = MakeListener("c");
  EXPECT_EQ(Listener::Manager(), &second);
  EXPECT_TRUE(c.Push("Ping"));
  // The old actors stay unregistered from the new manager's point of view.
  EXPECT_EQ(second.Actors(), (std::vector<Actor<Hub>*>{&c}));
}

TEST_F(ActorTest, DestroyedDuringPlayItUnregistersAndUnsubscribes) {
  Hub& hub = MakeHub();
  Listener& a = MakeListener("a");
  Listener& b = MakeListener("b");
  journal.Take();
  world.Destroy(a.gameObject());
  world.Step();
  EXPECT_EQ(journal.Take(), (Calls{"a.MB_Listen(false)"}));
  EXPECT_EQ(hub.Actors(), (std::vector<Actor<Hub>*>{&b}));
  hub.Publish("Ping");
  EXPECT_EQ(journal.Take(), (Calls{"b.Ping"}));
  // A caller's array is its own: later registrations do not change it.
  auto before = hub.Actors();
  Listener& c = MakeListener("c");
  EXPECT_EQ(before, (std::vector<Actor<Hub>*>{&b}));
  EXPECT_EQ(hub.Actors(), (std::vector<Actor<Hub>*>{&b, &c}));
}

TEST_F(ActorTest, DestroyItselfStopsListeningAtOnceAndAgainWhenItGoes) {
  Hub& hub = MakeHub();
  Listener& a = MakeListener("a");
  journal.Take();
  a.Destroy();
  EXPECT_EQ(journal.Take(), (Calls{"a.MB_Listen(false)"}));
  EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
  // Still registered until the destruction step; the second unsubscribe of
  // an already removed handler is harmless.
  EXPECT_TRUE(a.Registered);
  hub.Publish("Ping");
  EXPECT_TRUE(journal.Take().empty());
  world.Step();
  EXPECT_EQ(journal.Take(), (Calls{"a.MB_Listen(false)"}));
  EXPECT_TRUE(hub.Actors().empty());
}

TEST_F(ActorTest, QuitDeliversNoMBListenFalseButStillUnregisters) {
  MakeHub();
  MakeListener("a");
  MakeListener("b");
  world.Step();
  journal.Take();
  world.Shutdown();
  // Actors go before their manager and leave its registry on the way.
  EXPECT_EQ(journal.Take(), (Calls{"hub.actors left: 0"}));
  EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
}

TEST_F(ActorTest, GetActorsFilesActorsByTheirExactClass) {
  Hub& hub = MakeHub();
  EXPECT_TRUE(hub.GetActors<Listener>().empty());
  Listener& a = MakeListener("a");
  OtherListener& o = world.CreateGameObject("o").AddComponent<OtherListener>();
  Listener& b = MakeListener("b");
  EXPECT_EQ(hub.GetActors<Listener>(), (std::vector<Listener*>{&a, &b}));
  EXPECT_EQ(hub.GetActors<OtherListener>(), (std::vector<OtherListener*>{&o}));
  EXPECT_EQ(hub.Actors(), (std::vector<Actor<Hub>*>{&a, &o, &b}));
  // Each call hands out a new array.
  auto first = hub.GetActors<Listener>();
  first.clear();
  EXPECT_EQ(hub.GetActors<Listener>().size(), 2u);
}

TEST_F(ActorTest, UnregisteringFollowsTheRegistryRules) {
  // An actor made before its manager never registered; its class has no list.
  OtherListener& early = world.CreateGameObject("early").AddComponent<OtherListener>();
  Hub& hub = MakeHub();
  Listener& a = MakeListener("a");
  journal.Take();
  hub._UnregisterActor(&early);
  EXPECT_TRUE(journal.Take().empty());  // nothing at all

  // A known class, but an actor that is not in its list: still cleared,
  // destroyed and logged.
  a.Registered = true;
  hub._UnregisterActor(&a);
  journal.Take();
  a.Registered = true;
  hub._UnregisterActor(&a);
  EXPECT_FALSE(a.Registered);
  EXPECT_EQ(journal.Take(), (Calls{"a.MB_Listen(false)"}));

  // DestroyActor runs the actor's _Destroy.
  Listener& b = MakeListener("b");
  journal.Take();
  hub.DestroyActor(&b);
  EXPECT_EQ(journal.Take(), (Calls{"b.MB_Listen(false)"}));
}
