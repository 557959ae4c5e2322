#pragma once
// The frame benchmarks' fixture: one game on one city, played headless from
// the first frame, and the loop that times its frames.
//
// The tornado is steered as a player would: a finger held on the on-screen
// joystick, turned towards the nearest standing building every quarter
// second (the choice is made with the timer paused). Its Power is raised
// before play (four levels, power 50) so every building up to that breaks.
// A run that finishes the level, or has played 40 game seconds, is rebuilt
// with the timer paused, so the figures are the mean of frames of real
// destruction: standing, breaking, flying and falling pieces, bricks and
// bills. items_per_second is the number of simulated frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "content/GameContent.hpp"
#include "content/levels/LevelTemplate.hpp"
#include "content/scene/PermanentScene.hpp"
#include "framework/Actor.hpp"
#include "game/city/Building.hpp"
#include "game/economy/DataManager.hpp"
#include "game/levels/GameLevel.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace FrameFixture {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSteerEvery = 15;      // frames
constexpr int kRunFrames = 40 * 60;  // game seconds per run before a rebuild
inline const Platform::Vector2 kThumb{540, 480};
constexpr float kReach = 120;

class PlayButton : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Actor::Push;
};

// One game on one city, played from the first frame. `content` gives the
// permanent scene its settings and lists (its level lists are replaced by
// the one city).
class Run {
 public:
  Run(Content::GameContent& content, const std::shared_ptr<Content::LevelFile>& file) {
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
    for (int i = 0; i < 4; ++i) data->PowerUpgrade();  // power 50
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

  // What the physics holds after the last frame (read with the timer paused).
  Platform::PhysicsWorld::Stats Physics() { return Platform::PhysicsWorld::Of(world_).stats(); }

 private:
  Platform::World world_;
  Game::Actors::PlayerActor* tornado_ = nullptr;
  std::vector<Platform::Ref<Game::Actors::Building>> buildings_;
  int frames_ = 0;
};

// Times frames of runs on the city, rebuilding a run once it is over.
inline void Frames(benchmark::State& state, Content::GameContent& content,
                   const std::shared_ptr<Content::LevelFile>& file) {
  auto run = std::make_unique<Run>(content, file);
  double runs = 1, destroyed = 0;
  double bodies = 0, pairs = 0, contacts = 0, samples = 0;
  for (auto _ : state) {
    if (run->Over() || run->SteerNow()) {
      state.PauseTiming();
      const Platform::PhysicsWorld::Stats s = run->Physics();
      bodies += s.dynamicBodies;
      pairs += s.broadphasePairs;
      contacts += s.contactPairs;
      ++samples;
      if (run->Over()) {
        destroyed += run->Destroyed();
        ++runs;
        run.reset();  // one World at a time: the run-wide state is per World
        run = std::make_unique<Run>(content, file);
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
  // The physics' load, read at each steering pause (every quarter second):
  // simulated bodies, the pairs the narrowphase visits each step, and the
  // pairs in contact.
  if (samples > 0) {
    state.counters["dynamic_bodies"] = bodies / samples;
    state.counters["broadphase_pairs"] = pairs / samples;
    state.counters["contact_pairs"] = contacts / samples;
  }
}

}  // namespace FrameFixture
