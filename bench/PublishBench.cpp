// Publishing one event on a manager's bus to 1, 8 and 64 Medium handlers,
// next to the two usual ways of doing the same: a default (thread-safe)
// boost::signals2 signal, and a plain loop over std::function. All three call
// the same out-of-line member function and build the same two-float payload
// per call; the publish also looks its event name up in the bus's table, as
// a real "SetJoystickData" push does (the bus holds a dozen other events).
//
// The allocs_per_call counter comes from a counting operator new: publish
// must allocate nothing in steady state.
//
//   cmake --preset bench -B build/h-fw-bench && cmake --build build/h-fw-bench -j 6 --target PublishBench
//   build/h-fw-bench/bench/PublishBench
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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

const char* const kOtherEvents[] = {"GameStatus_Init",   "GameStatus_Start",  "GameStatus_GameOver",
                                    "GameStatus_Restart", "InitLevel",         "FinishLevel",
                                    "OnBuildingDestroy", "OnProgressUpdate",  "MoneySpawn",
                                    "OnUpgradeTriggerEnter", "OnUpgradeTriggerExit", "ShowCurrency"};

void ReportAllocations(benchmark::State& state, uint64_t before) {
  const uint64_t after = g_allocations.load(std::memory_order_relaxed);
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(after - before), benchmark::Counter::kAvgIterations);
}

void BM_Publish(benchmark::State& state) {
  Platform::CapturingLogSink quiet;
  Platform::World world;
  BenchBus& bus = world.CreateGameObject("bus").AddComponent<BenchBus>();
  world.Step();
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  Steering idle;
  for (const char* other : kOtherEvents) {
    bus.Subscribe(other, {&idle, &Steering::SetJoystickData}, Priority::Medium);
  }
  for (Steering& t : targets) {
    bus.Subscribe("SetJoystickData", {&t, &Steering::SetJoystickData}, Priority::Medium);
  }
  const std::string eventName = "SetJoystickData";
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    bus.Publish(eventName, vertical, -0.5f);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

void BM_Signals2(benchmark::State& state) {
  boost::signals2::signal<void(const Arguments&)> signal;
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  for (Steering& t : targets) {
    signal.connect([&t](const Arguments& arguments) { t.SetJoystickData(arguments); });
  }
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    Arguments arguments(std::in_place, vertical, -0.5f);
    signal(arguments);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

void BM_FunctionLoop(benchmark::State& state) {
  std::vector<std::function<void(const Arguments&)>> handlers;
  std::vector<Steering> targets(static_cast<size_t>(state.range(0)));
  for (Steering& t : targets) {
    handlers.emplace_back([&t](const Arguments& arguments) { t.SetJoystickData(arguments); });
  }
  float vertical = 0.25f;
  const uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    Arguments arguments(std::in_place, vertical, -0.5f);
    for (const auto& handler : handlers) handler(arguments);
    benchmark::DoNotOptimize(vertical);
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(targets.front().calls);
}

}  // namespace

BENCHMARK(BM_Publish)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_FunctionLoop)->Arg(1)->Arg(8)->Arg(64);

BENCHMARK_MAIN();
