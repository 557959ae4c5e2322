// The end-of-frame cost of destroying a few objects in a large scene: a
// World holding 10,000 standing objects (one component each, as building
// pieces do) destroys one or ten of them per frame, and spawns as many again
// so the scene keeps its size. The baseline is the same frame in which
// nothing is destroyed or made, so the difference is what destruction adds.
// Freeing reads only the destroyed objects, so that difference should not
// grow with the number of objects standing.
//
//   cmake --preset bench && cmake --build --preset bench --target DestroyBench
//   build/bench/bench/DestroyBench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.hpp"

namespace {

struct Piece : Platform::Component {};

void BuildScene(Platform::World& world, int objects, std::vector<Platform::GameObject*>& out) {
  for (int i = 0; i < objects; ++i) {
    Platform::GameObject& go = world.CreateGameObject("piece");
    go.AddComponent<Piece>();
    out.push_back(&go);
  }
  world.Step();
}

void BM_FrameDestroyingAndRemaking(benchmark::State& state) {
  const int standing = static_cast<int>(state.range(0));
  const int perFrame = static_cast<int>(state.range(1));
  Platform::World world;
  std::vector<Platform::GameObject*> objects;
  BuildScene(world, standing, objects);
  size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) {
      // Oldest first: the spawned replacements go to the back.
      world.Destroy(*objects[next]);
      Platform::GameObject& go = world.CreateGameObject("piece");
      go.AddComponent<Piece>();
      objects[next] = &go;
      next = (next + 1) % objects.size();
    }
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_FrameDestroyingAndRemaking)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 10})
    ->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingDestroyed(benchmark::State& state) {
  Platform::World world;
  std::vector<Platform::GameObject*> objects;
  BuildScene(world, static_cast<int>(state.range(0)), objects);
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameWithNothingDestroyed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
