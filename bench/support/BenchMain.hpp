#pragma once
// The main() of every benchmark program, included into each of them by
// bench/CMakeLists.txt (so a file that ends in BENCHMARK_MAIN() gets this one).
//
// The machine that runs the benchmarks is shared with builds and tests, so a
// single run of one benchmark after another says little: load comes and goes
// between them. By default every program therefore runs each benchmark
// several times, in a random order mixed with the others (interleaved
// repetitions), and shows the mean, median, standard deviation and
// coefficient of variation of those runs. Compare medians.
//
// The defaults come first on the command line, so anything given there wins:
// `--benchmark_repetitions=1 --benchmark_enable_random_interleaving=false`
// gives Google Benchmark's plain single run back.
#include <benchmark/benchmark.h>

#include <vector>

namespace CycloneBench {

inline constexpr const char* kDefaultFlags[] = {
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_repetitions=6",
    "--benchmark_display_aggregates_only=true",
};

inline int RunWithDefaults(int argc, char** argv) {
  static char fallbackName[] = "benchmark";
  std::vector<char*> args;
  args.push_back(argc > 0 && argv ? argv[0] : fallbackName);
  for (const char* flag : kDefaultFlags) args.push_back(const_cast<char*>(flag));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  ::benchmark::Initialize(&count, args.data());
  if (::benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}

}  // namespace CycloneBench

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN()                                \
  int main(int argc, char** argv) {                     \
    return ::CycloneBench::RunWithDefaults(argc, argv); \
  }                                                     \
  int main(int, char**)
