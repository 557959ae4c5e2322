// One whole headless frame of the game (input, fixed steps with the physics
// and its contact messages, start, pointer dispatch and updates, routines,
// tweens, late update, end of frame) while the tornado cuts through the
// largest shipped city, next to the same frame on an empty level (the same
// permanent scene, ground, walls, selling corner and tornado, no buildings),
// and on a generated city of the frame budget's size (5,000 pieces).
//
// The budget city (40 open buildings of 125 pieces, packed 8 m apart) and
// the generated city have the same number of pieces; the generated one
// spreads them over streets and blocks, so fewer pieces touch. The ratio of
// the two (BM_FrameBudgetCity / BM_FrameGeneratedCity, one run) says how much
// dense piece-on-piece contact costs; the goal is at most 2x.
//
// The fixture (FrameFixture.hpp) steers the tornado through the joystick
// towards the nearest standing building, with its Power raised so that
// every building breaks, and rebuilds a run that is over with the timer
// paused.
//
//   cmake --preset bench && cmake --build --preset bench --target FrameBench
//   build/bench/bench/FrameBench
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "FrameFixture.hpp"
#include "content/GameContent.hpp"
#include "platform/core/Log.hpp"
#include "tools/levelgen/CityGenerator.hpp"

namespace {

// The shipped content once; the largest city (by pieces) picked from it.
struct Shipped {
  Shipped() {
    content = Content::GameContent::Load();
    for (const auto* list : {&content.levels.tutorialLevels, &content.levels.orderedLevels,
                             &content.levels.randomLevels}) {
      for (const auto& level : *list) {
        const Content::LevelFile* file = content.levels.File(level->name());
        int pieces = 0;
        for (const auto& b : file->city.buildings) pieces += b.PieceCount();
        if (pieces > largestPieces) {
          largestPieces = pieces;
          largest = std::make_shared<Content::LevelFile>(*file);
        }
      }
    }
    // The frame budget's large city: 40 buildings of 125 pieces.
    budget = std::make_shared<Content::LevelFile>(*largest);
    budget->name = "Budget city";
    budget->city.groundSize = {80, 100};
    budget->city.tornadoStart = {0, 0, -45};
    budget->city.sellArea = {{30, 0, -45}, {6, 6}};
    budget->city.converterPosition = {36, 0, -45};
    budget->city.buildings.clear();
    for (int i = 0; i < 40; ++i) {
      Content::CityLayout::Building b;
      b.position = {-28.0f + 8.0f * static_cast<float>(i % 8), 0,
                    -30.0f + 14.0f * static_cast<float>(i / 8)};
      b.size = {5, 10, 5};
      b.power = 10;
      b.pieces = {5, 5, 5};
      budget->city.buildings.push_back(b);
    }
    budget->BuildingCount = 40;
    // The generated city of the same size (the recipe of CitySizeBench).
    LevelGen::CityRecipe recipe;
    recipe.name = "Generated budget city";
    recipe.seed = 14;
    recipe.pieces = 5000;
    recipe.powers = {10, 10, 20, 30, 40, 50};
    const auto result = LevelGen::CityGenerator::Generate(recipe, *content.settings);
    if (!result.level) throw std::runtime_error("the generator refused: " + result.error);
    generated = std::make_shared<Content::LevelFile>(*result.level);
    for (const auto& b : generated->city.buildings) generatedPieces += b.PieceCount();
    empty = std::make_shared<Content::LevelFile>(*largest);
    empty->city.buildings.clear();
    empty->BuildingCount = 1;  // the level can never finish
  }
  Platform::CapturingLogSink quiet;  // the game's debug lines stay out of the figures
  Content::GameContent content;
  std::shared_ptr<Content::LevelFile> largest;
  std::shared_ptr<Content::LevelFile> budget;
  std::shared_ptr<Content::LevelFile> generated;
  std::shared_ptr<Content::LevelFile> empty;
  int largestPieces = 0;
  int generatedPieces = 0;
};

Shipped& TheContent() {
  static Shipped shipped;
  return shipped;
}

void BM_FrameLargestCity(benchmark::State& state) {
  FrameFixture::Frames(state, TheContent().content, TheContent().largest);
  state.SetLabel(TheContent().largest->name + ", " + std::to_string(TheContent().largestPieces) +
                 " pieces");
}
BENCHMARK(BM_FrameLargestCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_FrameBudgetCity(benchmark::State& state) {
  FrameFixture::Frames(state, TheContent().content, TheContent().budget);
  state.SetLabel("40 buildings, 5000 pieces");
}
BENCHMARK(BM_FrameBudgetCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_FrameGeneratedCity(benchmark::State& state) {
  FrameFixture::Frames(state, TheContent().content, TheContent().generated);
  state.SetLabel(std::to_string(TheContent().generated->city.buildings.size()) + " buildings, " +
                 std::to_string(TheContent().generatedPieces) + " pieces");
}
BENCHMARK(BM_FrameGeneratedCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_FrameEmptyLevel(benchmark::State& state) {
  FrameFixture::Frames(state, TheContent().content, TheContent().empty);
  state.SetLabel("no buildings");
}
BENCHMARK(BM_FrameEmptyLevel)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
