// Publishing one event on a manager's bus to 1, 8 and 64 Medium handlers,
// next to the usual ways of doing the same by hand:
//
// - BM_FunctionLoop, the strongest baseline: a plain loop over a
//   std::vector<std::function>. No names, no priorities, no protection
//   against handlers that subscribe or unsubscribe while it runs, no
//   exception isolation: the floor any event bus is measured against.
// - BM_Signals2DummyMutex: boost::signals2 with boost::signals2::dummy_mutex,
//   its fastest configuration (no locking; a single-threaded game needs none),
//   which still gives ordered groups and safe disconnects during a call.
// - BM_Signals2: boost::signals2 as it comes (thread-safe, a real mutex).
//
// All of them call the same out-of-line member function and build the same
// two-float payload per call; the publish also looks its event name up in
// the bus's table, as a real "SetJoystickData" push does (the bus holds a
// dozen other events). At start-up one publish of each way to 8 handlers is
// checked to reach every handler once with both floats.
//
// The allocs_per_call counter comes from a counting operator new: publish
// must allocate nothing in steady state.
//
//   cmake --preset bench && cmake --build --preset bench --target PublishBench
//   build/bench/bench/PublishBench
#include <benchmark/benchmark.h>

#include <atomic>
#include <boost/signals2.hpp>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/Arguments.hpp"
#include "framework/Manager.hpp"
#include "framework/Subscription.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
// g++ pairs the inlined library deallocations with the malloc below and
// warns; the pairing is correct, new and delete here are malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Counting allocator for the whole program; the count is read around each
// benchmark's timed loop only.
void* operator new(std::size_t bytes) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using Vantorel::ManagerFramework::Argument;
using Vantorel::ManagerFramework::Arguments;
using Vantorel::ManagerFramework::Manager;
using Vantorel::ManagerFramework::Priority;
using Vantorel::ManagerFramework::Subscription;

class BenchBus : public Manager<BenchBus> {
 public:
  using Manager::Publish;
};

// One handler owner; the side effect keeps the call from being optimised out.
struct Steering {
  __attribute__((noinline)) void SetJoystickData(const Arguments& arguments) {
    calls += arguments.size();
  }
  uint64_t calls = 0;
};

const char* const kOtherEvents[] = {
    "GameStatus_Init", "GameStatus_Start",      "GameStatus_GameOver",  "GameStatus_Restart",
    "InitLevel",       "FinishLevel",           "OnBuildingDestroy",    "OnProgressUpdate",
    "MoneySpawn",      "OnUpgradeTriggerEnter", "OnUpgradeTriggerExit", "ShowCurrency"};

void ReportAllocations(benchmark::State& state, uint64_t before) {
  const uint64_t after = g_allocations.load(std::memory_order_relaxed);
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}

using DefaultSignal = boost::signals2::signal<void(const Arguments&)>;
using UnlockedSignal = boost::signals2::signal_type<
    void(const Arguments&),
    boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

template <class Signal>
void Connect(Signal& signal, std::vector<Steering>& targets) {
  for (Steering& t : targets) {
    signal.connect([&t](const Arguments& arguments) { t.SetJoystickData(arguments); });
  }
}

template <class Signal>
void Emit(Signal& signal, float vertical) {
  Arguments arguments(std::in_place, vertical, -0.5f);
  signal(arguments);
}

// A bus with the dozen other events and `targets` on "SetJoystickData".
struct Bus {
  explicit Bus(std::vector<Steering>& targets)
      : bus(world.CreateGameObject("bus").AddComponent<BenchBus>()) {
    world.Step();
    for (const char* other : kOtherEvents) {
      bus.Subscribe(other, {&idle, &Steering::SetJoystickData}, Priority::Medium);
    }
    for (Steering& t : targets) {
      bus.Subscribe("SetJoystickData", {&t, &Steering::SetJoystickData}, Priority::Medium);
    }
  }
  Platform::CapturingLogSink quiet;
  Platform::World world;
  BenchBus& bus;
  Steering idle;
};

using Handlers = std::vector<std::function<void(const Arguments&)>>;

void Fill(Handlers& handlers, std::vector<Steering>& targets) {
  for (Steering& t : targets) {
    handlers.emplace_back([&t](const Arguments& arguments) { t.SetJoystickData(arguments); });
  }
}

void CallAll(const Handlers& handlers, float vertical) {
  Arguments arguments(std::in_place, vertical, -0.5f);
  for (const auto& handler : handlers) handler(arguments);
}

// One call of each way to 8 handlers: every handler must see one call with
// two arguments, and the idle handler of the other events none.
std::string CheckSameDeliveries() {
  auto reachedAll = [](const std::vector<Steering>& targets) {
    for (const Steering& t : targets) {
      if (t.calls != 2) return false;
    }
    return true;
  };
  std::vector<Steering> a(8), b(8), c(8), d(8);
  {
    Bus bus(a);
    bus.bus.Publish(std::string("SetJoystickData"), 0.25f, -0.5f);
    if (bus.idle.calls != 0) return "the bus called a handler of another event";
  }
  DefaultSignal locked;
  Connect(locked, b);
  Emit(locked, 0.25f);
  UnlockedSignal unlocked;
  Connect(unlocked, c);
  Emit(unlocked, 0.25f);
  Handlers handlers;
  Fill(handlers, d);
  CallAll(handlers, 0.25f);
  if (!reachedAll(a)) return "the bus did not reach every handler once";
  if (!reachedAll(b) || !reachedAll(c)) return "a signal did not reach every handler once";
  if (!reachedAll(d)) return "the loop did not reach every handler once";
  return {};
}

bool SameDeliveriesOrSkip(benchmark::State& state) {
  static const std::string problem = CheckSameDeliveries();
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void BM_Publish(benchmark::State& state) {
  if (!SameDeliveriesOrSkip(state)) return;
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  Bus bus(targets);
  const std::string eventName = "SetJoystickData";
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    bus.bus.Publish(eventName, vertical, -0.5f);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

template <class Signal>
void Signals2(benchmark::State& state) {
  if (!SameDeliveriesOrSkip(state)) return;
  Signal signal;
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  Connect(signal, targets);
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    Emit(signal, vertical);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

void BM_Signals2(benchmark::State& state) {
  Signals2<DefaultSignal>(state);
}
void BM_Signals2DummyMutex(benchmark::State& state) {
  Signals2<UnlockedSignal>(state);
}

void BM_FunctionLoop(benchmark::State& state) {
  if (!SameDeliveriesOrSkip(state)) return;
  Handlers handlers;
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  Fill(handlers, targets);
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    CallAll(handlers, vertical);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

}  // namespace

BENCHMARK(BM_Publish)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2DummyMutex)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
