// The event bus of a manager: tiers, subscription order, handler equality and
// the snapshot rules that make subscribing, unsubscribing and publishing from
// inside a handler safe.
#include <gtest/gtest.h>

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
