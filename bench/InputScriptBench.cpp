// Loading a replay file whose lines run backwards in time, against the same
// lines in time order (the floor: one pass, nothing to put in order).
//
// BM_ParseInOrder/N: N "<t> down <x> <y>" lines with rising times.
// BM_ParseBackwards/N: the same lines with falling times; every event but
// the first is out of order. Both should grow linearly with N (the sort is
// n log n, far below the per-line parsing); before the one-pass load the
// backwards file took quadratic time (100,000 lines 2.5 s, 400,000 lines 45 s).
//
// The warnings go to a capturing log sink, not the terminal.
//
// Run: cmake --preset bench && cmake --build --preset bench --target InputScriptBench
//      && build/bench/bench/InputScriptBench
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.hpp"
#include "platform/input/InputScript.hpp"

namespace {

std::string Lines(int n, bool backwards) {
  std::string text = "clock frames\n";
  for (int i = 0; i < n; ++i) {
    const int t = backwards ? n - i : i + 1;
    text += std::to_string(t) + " down " + std::to_string(i % 540) + " 480\n";
  }
  return text;
}

void Parse(benchmark::State& state, bool backwards) {
  const std::string text = Lines(static_cast<int>(state.range(0)), backwards);
  Platform::CapturingLogSink log;
  for (auto _ : state) {
    Platform::InputScript script = Platform::InputScript::Parse(text, "bench.txt");
    benchmark::DoNotOptimize(script);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ParseInOrder(benchmark::State& state) {
  Parse(state, false);
}

void BM_ParseBackwards(benchmark::State& state) {
  Parse(state, true);
}

BENCHMARK(BM_ParseInOrder)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBackwards)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
