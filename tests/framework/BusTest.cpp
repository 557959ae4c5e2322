// The event bus of a manager: tiers, subscription order, handler equality and
// the snapshot rules that make subscribing, unsubscribing and publishing from
// inside a handler safe.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/Actor.hpp"
#include "framework/Manager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Vantorel::ManagerFramework;

namespace BusTestTypes {

class Bus : public Manager<Bus> {
 public:
  using Manager::Publish;
};

// A handler owner that records its calls as "<name>:<event count>".
struct Listener {
  std::string name;
  std::vector<std::string>* calls;
  std::function<void(Arguments&)> onCall;
  void Handle(Arguments& arguments) {
    calls->push_back(name);
    if (onCall) onCall(arguments);
  }
  void Other(Arguments&) { calls->push_back(name + ".Other"); }
};

}  // namespace BusTestTypes

using namespace BusTestTypes;
using Calls = std::vector<std::string>;

class BusTest : public ::testing::Test {
 protected:
  Bus& MakeBus() {
    Bus& bus = world.CreateGameObject("bus").AddComponent<Bus>();
    world.Step();
    return bus;
  }
  Listener& Make(std::string name) {
    listeners.push_back(std::make_unique<Listener>(Listener{std::move(name), &calls, {}}));
    return *listeners.back();
  }
  static Subscription<Bus> Handler(Listener& l) { return {&l, &Listener::Handle}; }

  Platform::CapturingLogSink log;
  Platform::World world;
  Calls calls;
  std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(BusTest, TiersRunHighThenMediumThenLowEachInSubscriptionOrder) {
  Bus& bus = MakeBus();
  bus.Subscribe("E", Handler(Make("m1")), Priority::Medium);
  bus.Subscribe("E", Handler(Make("low")), Priority::Low);
  bus.Subscribe("E", Handler(Make("h1")), Priority::High);
  bus.Subscribe("E", Handler(Make("m2")), Priority::Medium);
  bus.Subscribe("E", Handler(Make("h2")), Priority::High);
  // Any other value files under Medium.
  bus.Subscribe("E", Handler(Make("odd")), static_cast<Priority>(7));
  bus.Subscribe("Other", Handler(Make("other")), Priority::High);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"h1", "h2", "m1", "m2", "odd", "low"}));
}

TEST_F(BusTest, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
  Bus& bus = MakeBus();
  Listener& a = Make("a");
  bus.Subscribe("E", Handler(a), Priority::Medium);
  bus.Subscribe("E", Handler(a), Priority::Medium);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"a", "a"}));
  calls.clear();
  bus.Unsubscribe("E", Handler(a), Priority::Medium);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"a"}));
}

TEST_F(BusTest, UnsubscribeMatchesTargetAndMethodInTheGivenTierOnly) {
  Bus& bus = MakeBus();
  Listener& a = Make("a");
  Listener& b = Make("b");
  bus.Subscribe("E", {&a, &Listener::Handle}, Priority::Medium);
  bus.Subscribe("E", {&a, &Listener::Other}, Priority::Medium);
  bus.Subscribe("E", {&b, &Listener::Handle}, Priority::High);
  // Wrong tier, wrong method, wrong target, unknown event: nothing removed.
  bus.Unsubscribe("E", {&a, &Listener::Handle}, Priority::High);
  bus.Unsubscribe("E", {&b, &Listener::Other}, Priority::High);
  bus.Unsubscribe("E", {&b, &Listener::Handle}, Priority::Medium);
  bus.Unsubscribe("Missing", {&a, &Listener::Handle}, Priority::Medium);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"b", "a", "a.Other"}));
  calls.clear();
  // A freshly made handler equals the one subscribed earlier.
  bus.Unsubscribe("E", Subscription<Bus>(&a, &Listener::Handle), Priority::Medium);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"b", "a.Other"}));
}

TEST(SubscriptionEquality, IsByTargetAndMethod) {
  struct Base {
    void Shared(Arguments&) {}
  };
  struct Derived : Base {
    void Own(Arguments&) {}
    void Reader(const Arguments&) {}
  };
  Derived x, y;
  using S = Subscription<Bus>;
  EXPECT_EQ(S(&x, &Derived::Own), S(&x, &Derived::Own));
  EXPECT_EQ(S(&x, &Derived::Shared), S(&x, &Base::Shared));
  EXPECT_EQ(S(&x, &Derived::Reader), S(&x, &Derived::Reader));
  EXPECT_FALSE(S(&x, &Derived::Own) == S(&y, &Derived::Own));
  EXPECT_FALSE(S(&x, &Derived::Own) == S(&x, &Derived::Shared));
  EXPECT_FALSE(S(&x, &Derived::Own) == S(&x, &Derived::Reader));
}

namespace BusTestTypes {
// Handler shapes that the fast call path must get right: a virtual handler
// overridden below, and one declared on a second base class (so `this`
// needs adjusting).
struct Counter {
  virtual ~Counter() = default;
  virtual void Hit(Arguments&) { hits += 1; }
  int hits = 0;
};
struct LoudCounter : Counter {
  void Hit(Arguments&) override { hits += 100; }
};
struct Padding {
  virtual ~Padding() = default;
  long pad[3] = {};
};
struct SecondBase {
  void Take(const Arguments& arguments) { taken += arguments.Get<int32_t>(0); }
  int taken = 0;
};
struct Both : Padding, SecondBase {};
}  // namespace BusTestTypes

TEST_F(BusTest, HandlersReachTheRightFunctionOnTheRightObject) {
  Bus& bus = MakeBus();
  LoudCounter loud;
  Counter plain;
  Both both;
  bus.Subscribe("E", {&loud, &Counter::Hit}, Priority::Medium);
  bus.Subscribe("E", {&plain, &Counter::Hit}, Priority::Medium);
  bus.Subscribe("E", {&both, &SecondBase::Take}, Priority::Medium);
  bus.Publish("E", 5);
  EXPECT_EQ(loud.hits, 100);
  EXPECT_EQ(plain.hits, 1);
  EXPECT_EQ(both.taken, 5);
  bus.Unsubscribe("E", {&both, &Both::Take}, Priority::Medium);
  bus.Publish("E", 5);
  EXPECT_EQ(both.taken, 5);
}

TEST_F(BusTest, HandlersShareOneArrayAndSeeEarlierChanges) {
  Bus& bus = MakeBus();
  Listener& writer = Make("writer");
  Listener& reader = Make("reader");
  writer.onCall = [](Arguments& args) { args[0] = Argument(int32_t{42}); };
  int32_t seen = 0;
  size_t seenSize = 99;
  reader.onCall = [&](Arguments& args) {
    seen = args.Get<int32_t>(0);
    seenSize = args.size();
  };
  bus.Subscribe("E", Handler(writer), Priority::High);
  bus.Subscribe("E", Handler(reader), Priority::Low);
  bus.Publish("E", 1, true);
  EXPECT_EQ(seen, 42);
  EXPECT_EQ(seenSize, 2u);
  bus.Publish("E", 7);
  EXPECT_EQ(seenSize, 1u);
  // A ready-made array is handed over as it is, not wrapped.
  const Arguments ready{int32_t{5}, 0.5f, false};
  bus.Publish("E", ready);
  EXPECT_EQ(seenSize, 3u);
  bus.Publish("E", Arguments{int32_t{6}});
  EXPECT_EQ(seenSize, 1u);
}

TEST_F(BusTest, ChangesDuringAPublishFollowTheSnapshotRule) {
  Bus& bus = MakeBus();
  Listener& first = Make("first");
  Listener& second = Make("second");
  Listener& added = Make("added");
  Listener& addedLater = Make("addedLater");
  Listener& lowVictim = Make("lowVictim");
  first.onCall = [&](Arguments&) {
    // Same tier: not in this publish. Later tier: already counts.
    bus.Subscribe("E", Handler(added), Priority::Medium);
    bus.Subscribe("E", Handler(addedLater), Priority::Low);
    // Same tier, later position: still called now. Later tier: not called.
    bus.Unsubscribe("E", Handler(second), Priority::Medium);
    bus.Unsubscribe("E", Handler(lowVictim), Priority::Low);
    first.onCall = nullptr;
  };
  bus.Subscribe("E", Handler(first), Priority::Medium);
  bus.Subscribe("E", Handler(second), Priority::Medium);
  bus.Subscribe("E", Handler(lowVictim), Priority::Low);
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"first", "second", "addedLater"}));
  calls.clear();
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"first", "added", "addedLater"}));
}

TEST_F(BusTest, APublishFromAHandlerRunsWholeBeforeTheOuterOneGoesOn) {
  Bus& bus = MakeBus();
  Listener& outer1 = Make("outer1");
  Listener& outer2 = Make("outer2");
  Listener& inner = Make("inner");
  int depth = 0;
  outer1.onCall = [&](Arguments&) {
    if (depth++ == 0) bus.Publish("Inner");
    // The same event again, once, from inside its own publish.
    if (depth == 1) bus.Publish("E");
  };
  bus.Subscribe("E", Handler(outer1), Priority::Medium);
  bus.Subscribe("E", Handler(outer2), Priority::Medium);
  bus.Subscribe("Inner", Handler(inner), Priority::Medium);
  bus.Publish("E");
  // outer1 -> whole "Inner" -> whole nested "E" (outer1, outer2) -> outer2.
  EXPECT_EQ(calls, (Calls{"outer1", "inner", "outer1", "outer2", "outer2"}));
}

TEST_F(BusTest, UnsubscribingItselfDuringAPublishIsSafe) {
  Bus& bus = MakeBus();
  Listener& once = Make("once");
  Listener& after = Make("after");
  once.onCall = [&](Arguments&) { bus.Unsubscribe("E", Handler(once), Priority::Medium); };
  bus.Subscribe("E", Handler(once), Priority::Medium);
  bus.Subscribe("E", Handler(after), Priority::Medium);
  bus.Publish("E");
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"once", "after", "after"}));
}

TEST_F(BusTest, AThrowingHandlerEndsThePublishAndReachesThePublisher) {
  Bus& bus = MakeBus();
  Listener& thrower = Make("thrower");
  Listener& after = Make("after");
  thrower.onCall = [](Arguments& args) { (void)args.Get<bool>(0); };  // sent an int
  bus.Subscribe("E", Handler(thrower), Priority::Medium);
  bus.Subscribe("E", Handler(after), Priority::Medium);
  EXPECT_THROW(bus.Publish("E", 3), InvalidCastError);
  EXPECT_EQ(calls, (Calls{"thrower"}));
  // The bus is intact afterwards.
  thrower.onCall = nullptr;
  calls.clear();
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"thrower", "after"}));
}

TEST_F(BusTest, EventNamesAreExactAndCaseSensitive) {
  Bus& bus = MakeBus();
  bus.Subscribe("GameStatus_Init", Handler(Make("a")), Priority::Medium);
  bus.Publish("gamestatus_init");
  bus.Publish("GameStatus_Init ");
  EXPECT_TRUE(calls.empty());
  std::string name = "GameStatus_Init";
  bus.Publish(name);
  EXPECT_EQ(calls, (Calls{"a"}));
}

namespace BusTestTypes {
// A framework component that subscribes to another component's bus and
// never unsubscribes (as at quit, or when its own manager went first).
class Forgetful : public MonoBehaviourExecutor {
 public:
  int* counter = nullptr;
  void Count(Arguments&) { ++*counter; }
};
}  // namespace BusTestTypes

TEST_F(BusTest, AHandlerOfAFreedComponentLeavesTheBus) {
  Bus& bus = MakeBus();
  int count = 0;
  Forgetful& forgetful = world.CreateGameObject("f").AddComponent<Forgetful>();
  forgetful.counter = &count;
  bus.Subscribe("E", {&forgetful, &Forgetful::Count}, Priority::Medium);
  bus.Publish("E");
  world.Destroy(forgetful.gameObject());
  world.Step();
  // Calling it now would run on freed memory.
  bus.Publish("E");
  EXPECT_EQ(count, 1);
}

namespace BusTestTypes {

// A handler owner living in the scene; it says when it is called after its
// destruction.
struct SceneListener : Platform::Component {
  Bus* bus = nullptr;
  Calls* calls = nullptr;
  std::function<void()> onCall;
  void Handle(Arguments&) {
    const bool alive = Platform::Ref<SceneListener>(this).IsAlive();
    calls->push_back(name() + (alive ? "" : "(freed)"));
    if (onCall) onCall();
  }
  void OnDestroy() override { bus->Unsubscribe("E", {this, &SceneListener::Handle}); }
};

}  // namespace BusTestTypes

TEST_F(BusTest, ASceneLoadAskedForByAHandlerWaitsForThePublishToEnd) {
  Bus& bus = MakeBus();
  world.KeepAcrossScenes(bus.gameObject());
  auto listen = [&](const char* name) -> SceneListener& {
    auto& l = world.CreateGameObject(name).AddComponent<SceneListener>();
    l.bus = &bus;
    l.calls = &calls;
    bus.Subscribe("E", {&l, &SceneListener::Handle});
    return l;
  };
  listen("loader").onCall = [&] { world.LoadScene("Next", {}); };
  listen("later");
  // Outside a frame, as a menu button's handler or a test would publish.
  bus.Publish("E");
  EXPECT_EQ(calls, (Calls{"loader", "later"}));
  EXPECT_EQ(world.activeScene().name, "Next");
  calls.clear();
  bus.Publish("E");
  EXPECT_EQ(calls, Calls{});
}

TEST_F(BusTest, EveryPriorityOutsideTheThreeTiersIsFiledUnderMedium) {
  const int32_t odd[] = {-2, 2, 5, -100, INT32_MIN, INT32_MAX};
  for (int32_t value : odd) {
    SCOPED_TRACE(value);
    calls.clear();
    Bus& bus = MakeBus();
    bus.Subscribe("E", Handler(Make("low")), Priority::Low);
    bus.Subscribe("E", Handler(Make("medium")), Priority::Medium);
    Listener& oddOne = Make("odd");
    bus.Subscribe("E", Handler(oddOne), static_cast<Priority>(value));
    bus.Subscribe("E", Handler(Make("high")), Priority::High);
    bus.Publish("E");
    EXPECT_EQ(calls, (Calls{"high", "medium", "odd", "low"}));
    // Unsubscribing with the same odd value finds it in the same tier.
    bus.Unsubscribe("E", Handler(oddOne), static_cast<Priority>(value));
    calls.clear();
    bus.Publish("E");
    EXPECT_EQ(calls, (Calls{"high", "medium", "low"}));
    world.Destroy(bus.gameObject());
    world.Step();
  }
}
