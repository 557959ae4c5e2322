// Per-frame update dispatch: one World frame with 10,000 components that have
// an update callback, next to a hand-written loop of 10,000 virtual calls over
// a pre-sorted vector. A variant turns 1% of the components off and on again
// every frame (their disable / enable callbacks run too).
//
// The hand loop is the strongest fair baseline for a dispatch: the same
// number of virtual calls, already sorted, over one packed array, with none
// of the World's work (enabled checks, started checks, lists that change
// while they are walked). At start-up one frame of the World and one pass of
// the loop are checked to tick every object exactly once.
//
//   cmake --preset bench && cmake --build --preset bench --target DispatchBench
//   build/bench/bench/DispatchBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/MonoBehaviourExecutor.hpp"
#include "platform/core/World.hpp"

namespace {

constexpr int kComponents = 10000;

struct Ticker : Platform::Component {
  void Update() override { ++ticks; }
  long ticks = 0;
};

// A game component on the framework: the platform callback goes through the
// executor's internal step and then the game hook.
struct ExecutorTicker : Vantorel::ManagerFramework::MonoBehaviourExecutor {
 protected:
  void MB_Update() override { ++ticks; }

 public:
  long ticks = 0;
};

// Components without an update callback must cost nothing per frame.
struct Idle : Platform::Component {};

struct Base {
  virtual ~Base() = default;
  virtual void Tick() = 0;
  int order = 0;
};
struct Derived : Base {
  void Tick() override { ++ticks; }
  long ticks = 0;
};

// The same loop over objects as big as the benchmark's component (one cache
// line each): the difference to the plain loop is what memory costs, the
// difference to the World dispatch below is what the dispatch itself costs.
struct LineSized : Base {
  void Tick() override { ++ticks; }
  long ticks = 0;
  char payload[64 - sizeof(Base) - sizeof(long)] = {};
};

// The objects sit in one array, so the loop's memory does not depend on how
// fragmented the heap is after the benchmarks before it.
template <class Object>
void HandWrittenVirtualLoop(benchmark::State& state) {
  std::vector<Object> owned(kComponents);
  for (int i = 0; i < kComponents; ++i) owned[static_cast<size_t>(i)].order = i % 7;
  std::vector<Base*> sorted;
  for (auto& o : owned) sorted.push_back(&o);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](Base* a, Base* b) { return a->order < b->order; });
  for (auto _ : state) {
    for (Base* b : sorted) b->Tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}

// One World frame and one loop pass: every object ticked once. An empty
// string when both did.
std::string CheckOneTickEach();

bool OneTickEachOrSkip(benchmark::State& state) {
  static const std::string problem = CheckOneTickEach();
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void BM_HandWrittenVirtualLoop(benchmark::State& state) {
  if (!OneTickEachOrSkip(state)) return;
  HandWrittenVirtualLoop<Derived>(state);
}
BENCHMARK(BM_HandWrittenVirtualLoop);

void BM_HandWrittenVirtualLoopLineSized(benchmark::State& state) {
  HandWrittenVirtualLoop<LineSized>(state);
}
BENCHMARK(BM_HandWrittenVirtualLoopLineSized);

void MakeWorld(Platform::World& world, std::vector<Ticker*>& tickers, int idle) {
  for (int i = 0; i < kComponents; ++i) {
    tickers.push_back(&world.CreateGameObject("t").AddComponent<Ticker>());
  }
  for (int i = 0; i < idle; ++i) world.CreateGameObject("idle").AddComponent<Idle>();
  world.Step();  // start everything
}

std::string CheckOneTickEach() {
  Platform::World world;
  std::vector<Ticker*> tickers;
  MakeWorld(world, tickers, 100);
  for (Ticker* t : tickers) t->ticks = 0;
  world.Step();
  for (Ticker* t : tickers) {
    if (t->ticks != 1) return "a World frame did not update every component once";
  }
  std::vector<Derived> owned(kComponents);
  for (Derived& d : owned) static_cast<Base&>(d).Tick();
  for (const Derived& d : owned) {
    if (d.ticks != 1) return "the loop did not tick every object once";
  }
  return {};
}

void BM_WorldUpdateDispatch(benchmark::State& state) {
  if (!OneTickEachOrSkip(state)) return;
  Platform::World world;
  std::vector<Ticker*> tickers;
  MakeWorld(world, tickers, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    world.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
  state.SetLabel("idle components: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_WorldUpdateDispatch)->Arg(0)->Arg(10000);

void BM_WorldUpdateDispatchExecutor(benchmark::State& state) {
  Platform::World world;
  for (int i = 0; i < kComponents; ++i) world.CreateGameObject("t").AddComponent<ExecutorTicker>();
  world.Step();
  for (auto _ : state) {
    world.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WorldUpdateDispatchExecutor);

void BM_WorldUpdateDispatchToggling1Percent(benchmark::State& state) {
  Platform::World world;
  std::vector<Ticker*> tickers;
  MakeWorld(world, tickers, 0);
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kComponents / 100; ++i) {
      Ticker* t = tickers[(next + static_cast<size_t>(i) * 97) % tickers.size()];
      t->SetEnabled(false);
      t->SetEnabled(true);
    }
    next += 13;
    world.Step();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_WorldUpdateDispatchToggling1Percent);

}  // namespace

BENCHMARK_MAIN();
