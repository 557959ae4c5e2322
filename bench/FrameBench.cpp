// One whole headless frame of the game (input, fixed steps with the physics
// and its contact messages, start, pointer dispatch and updates, routines,
// tweens, late update, end of frame) while the tornado cuts through the
// largest shipped city, next to the same frame on an empty level (the same
// permanent scene, ground, walls, selling corner and tornado, no buildings),
// and on a generated city of the frame budget's size (5,000 pieces).
//
// The tornado is steered as a player would: a finger held on the on-screen
// joystick, turned towards the nearest standing building every quarter
// second (the choice is made with the timer paused). Its Power is raised
// before play so every building breaks. A run that finishes the level, or
// has played 40 game seconds, is rebuilt with the timer paused, so the
// figures are the mean of frames of real destruction: standing, breaking,
// flying and falling pieces, bricks and bills. items_per_second is the
// number of simulated frames per second.
//
//   cmake --preset bench && cmake --build --preset bench --target FrameBench
//   build/bench/bench/FrameBench
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>

#include "base/flow/GameManager.hpp"
#include "content/GameContent.hpp"
#include "content/levels/LevelTemplate.hpp"
#include "content/scene/PermanentScene.hpp"
#include "framework/Actor.hpp"
#include "game/city/Building.hpp"
#include "game/economy/DataManager.hpp"
#include "game/levels/GameLevel.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSteerEvery = 15;      // frames
constexpr int kRunFrames = 40 * 60;  // game seconds per run before a rebuild
const Platform::Vector2 kThumb{540, 480};
constexpr float kReach = 120;

class PlayButton : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Actor::Push;
};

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
    empty = std::make_shared<Content::LevelFile>(*largest);
    empty->city.buildings.clear();
    empty->BuildingCount = 1;  // the level can never finish
  }
  Platform::CapturingLogSink quiet;  // the game's debug lines stay out of the figures
  Content::GameContent content;
  std::shared_ptr<Content::LevelFile> largest;
  std::shared_ptr<Content::LevelFile> budget;
  std::shared_ptr<Content::LevelFile> empty;
  int largestPieces = 0;
};

Shipped& TheContent() {
  static Shipped shipped;
  return shipped;
}

// One game on one city, played from the first frame.
class Run {
 public:
  explicit Run(const std::shared_ptr<Content::LevelFile>& file) {
    Shipped& shipped = TheContent();
    Content::GameContent& content = shipped.content;
    auto level = std::make_shared<Game::Helpers::GameLevel>(file->name);
    level->prefab_Level = Content::LevelTemplate::Make(file);
    content.levels.tutorialLevels = {level};
    content.levels.orderedLevels.clear();
    world_.AddService(Platform::PreferenceStore::InMemory());
    PlayButton* button = nullptr;
    world_.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      button = &w.CreateGameObject("Button").AddComponent<PlayButton>();
    });
    world_.Step(kFrame);
    auto* data = Game::Managers::DataManager::Instance();
    for (int i = 0; i < 4; ++i) data->PowerUpgrade();  // power 50: everything breaks
    button->Push("BtnClick_Play");
    world_.Step(kFrame);
    world_.Step(kFrame);
    tornado_ = world_.FindFirst<Game::Actors::PlayerActor>();
    for (auto* b : world_.FindAll<Game::Actors::Building>()) buildings_.emplace_back(b);
    Platform::InputService::Of(world_).Queue(Platform::InputEvent::PointerDown(kThumb));
  }

  bool Over() const {
    return frames_ >= kRunFrames || Vantorel::Managers::GameManager::Instance()->IsGameOver();
  }
  int Destroyed() const {
    int n = 0;
    for (const auto& b : buildings_) n += b && b->isReleased;
    return n;
  }
  bool SteerNow() const { return frames_ % kSteerEvery == 0; }

  // Turns the thumb towards the nearest standing building (or circles
  // round the city when none is left).
  void Steer() {
    const Platform::Vector3 from = tornado_->transform().position();
    float best = std::numeric_limits<float>::max();
    Platform::Vector2 to{std::cos(static_cast<float>(frames_) * 0.01f),
                         std::sin(static_cast<float>(frames_) * 0.01f)};
    for (const auto& b : buildings_) {
      if (!b || b->isReleased) continue;
      const Platform::Vector3 p = b->transform().position();
      const Platform::Vector2 d{p.x - from.x, p.z - from.z};
      if (glm::length(d) < best) {
        best = glm::length(d);
        to = d;
      }
    }
    if (glm::length(to) > 1e-3f) to = glm::normalize(to);
    Platform::InputService::Of(world_).Queue(
        Platform::InputEvent::PointerMove(kThumb + to * kReach));
  }

  void Frame() {
    world_.Step(kFrame);
    ++frames_;
  }

 private:
  Platform::World world_;
  Game::Actors::PlayerActor* tornado_ = nullptr;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  int frames_ = 0;
};

void Frames(benchmark::State& state, const std::shared_ptr<Content::LevelFile>& file) {
  auto run = std::make_unique<Run>(file);
  double runs = 1, destroyed = 0;
  for (auto _ : state) {
    if (run->Over() || run->SteerNow()) {
      state.PauseTiming();
      if (run->Over()) {
        destroyed += run->Destroyed();
        ++runs;
        run.reset();  // one World at a time: the run-wide state is per World
        run = std::make_unique<Run>(file);
      }
      run->Steer();
      state.ResumeTiming();
    }
    run->Frame();
  }
  destroyed += run->Destroyed();
  state.SetItemsProcessed(state.iterations());
  // Buildings destroyed per run of at most 40 game seconds.
  state.counters["destroyed_per_run"] = destroyed / runs;
}

void BM_FrameLargestCity(benchmark::State& state) {
  Frames(state, TheContent().largest);
  state.SetLabel(TheContent().largest->name + ", " + std::to_string(TheContent().largestPieces) +
                 " pieces");
}
BENCHMARK(BM_FrameLargestCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_FrameBudgetCity(benchmark::State& state) {
  Frames(state, TheContent().budget);
  state.SetLabel("40 buildings, 5000 pieces");
}
BENCHMARK(BM_FrameBudgetCity)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_FrameEmptyLevel(benchmark::State& state) {
  Frames(state, TheContent().empty);
  state.SetLabel("no buildings");
}
BENCHMARK(BM_FrameEmptyLevel)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
