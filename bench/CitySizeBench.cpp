// The cost of one whole headless frame against the size of the city: the
// tornado cuts through generated cities of 1,000, 5,000 and 20,000 pieces
// (the most a city may have), steered like a player through the joystick
// (FrameFixture.hpp), and every figure is shown with its cost per piece
// (per_piece = frame time / pieces in the city) so the sizes compare side
// by side: flat or falling per-piece cost means a frame grows no worse than
// linearly with the city. The frame budget is 2 ms at 20,000 pieces.
//
// The cities come from the level generator (the same recipe as a designer's
// `cyclone-levelgen --seed 14 --pieces N --power 10 50`), so they have
// streets, blocks, houses, mid-rises and towers like the shipped levels;
// every building breaks at the fixture's Power of 50.
//
//   cmake --preset bench && cmake --build --preset bench --target CitySizeBench
//   build/bench/bench/CitySizeBench
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "FrameFixture.hpp"
#include "content/GameContent.hpp"
#include "platform/core/Log.hpp"
#include "tools/levelgen/CityGenerator.hpp"

namespace {

struct Cities {
  Cities() { content = Content::GameContent::Load(); }

  // The generated city of at least `pieces` pieces, made once.
  const std::shared_ptr<Content::LevelFile>& Of(int pieces) {
    auto& city = made[pieces];
    if (city) return city;
    LevelGen::CityRecipe recipe;
    recipe.name = "Size" + std::to_string(pieces);
    recipe.seed = 14;
    recipe.pieces = pieces;
    recipe.powers = {10, 10, 20, 30, 40, 50};
    const auto result = LevelGen::CityGenerator::Generate(recipe, *content.settings);
    if (!result.level) throw std::runtime_error("the generator refused: " + result.error);
    city = std::make_shared<Content::LevelFile>(*result.level);
    return city;
  }

  static int PiecesIn(const Content::LevelFile& file) {
    int n = 0;
    for (const auto& b : file.city.buildings) n += b.PieceCount();
    return n;
  }

  Platform::CapturingLogSink quiet;  // the game's debug lines stay out of the figures
  Content::GameContent content;
  std::map<int, std::shared_ptr<Content::LevelFile>> made;
};

Cities& TheCities() {
  static Cities cities;
  return cities;
}

void BM_FrameByCitySize(benchmark::State& state) {
  Cities& cities = TheCities();
  const auto& file = cities.Of(static_cast<int>(state.range(0)));
  const int pieces = Cities::PiecesIn(*file);
  FrameFixture::Frames(state, cities.content, file);
  state.counters["pieces"] = pieces;
  // Frame time per piece of the city (printed in seconds with an SI prefix,
  // e.g. 15.6ns).
  state.counters["per_piece"] = benchmark::Counter(
      pieces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(std::to_string(file->city.buildings.size()) + " buildings on " +
                 std::to_string(static_cast<int>(file->city.groundSize.x)) + " x " +
                 std::to_string(static_cast<int>(file->city.groundSize.y)) + " m");
}
BENCHMARK(BM_FrameByCitySize)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
