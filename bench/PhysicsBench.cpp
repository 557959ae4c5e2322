// Physics: the cost of one fixed step of a city, and of OverlapSphere.
//
// (a) One frame (one fixed step) of a city of N standing kinematic 1 m
//     pieces (two layers of a square grid), 50 static buildings over them,
//     a ground, and the tornado: a kinematic trigger that moves every step
//     and touches about 50 pieces, its messages delivered to a counting
//     component. At 1,000, 5,000 and 20,000 pieces; "per_piece" is the step
//     time divided by N, so flat growth shows as a falling per-piece cost.
//     Next to it, the same scene in stock Bullet used the ordinary way
//     (kinematic btRigidBodies, all AABBs updated each step, a pair-caching
//     ghost object as the trigger).
//     And the mean step while a building of 100 or 300 pieces, released at
//     once, collapses and its pieces freeze on the ground.
// (b) OverlapSphere of radius 0.5 among 5,000 box colliders, next to a
//     brute-force loop that tests the same boxes one by one from a packed
//     array.
//
//   cmake --preset bench -B build/h-phys-bench && cmake --build build/h-phys-bench -j 6 --target
//   PhysicsBench build/h-phys-bench/bench/PhysicsBench
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"

namespace {

using namespace Platform;

// ---------------------------------------------------------------- the city

struct CityLayout {
  int side = 0;  // pieces per grid row; two layers of side x side
  Vector3 Piece(int i) const {
    const int layer = i / (side * side);
    const int cell = i % (side * side);
    return {float(cell % side), 0.5f + float(layer), float(cell / side)};
  }
  // 10 x 5 buildings covering the grid, each a static box two pieces high.
  void Building(int b, Vector3& center, Vector3& size) const {
    const float w = float(side) / 10, d = float(side) / 5;
    center = {(float(b % 10) + 0.5f) * w - 0.5f, 1.0f, (float(b / 10) + 0.5f) * d - 0.5f};
    size = {w, 2, d};
  }
  // The tornado sweeps back and forth along x through the middle of the city.
  Vector3 Tornado(int step) const {
    const float span = std::max(1.0f, float(side) - 8);
    const float t = std::fmod(float(step) * 0.1f, 2 * span);
    const float x = 3.5f + (t < span ? t : 2 * span - t);
    return {x, 1.025f, float(side / 2)};
  }
  static constexpr float kTornadoX = 4.2f;  // touches 5 or 6 columns
  static constexpr float kTornadoZ = 4.6f;  // touches 5 rows
};

CityLayout LayoutFor(int pieces) {
  CityLayout layout;
  layout.side = int(std::ceil(std::sqrt(double(pieces) / 2)));
  return layout;
}

struct Counter : Component {
  void OnTriggerBegin(Collider&) override { ++messages; }
  void OnTriggerContinue(Collider&) override { ++messages; }
  void OnTriggerEnd(Collider&) override { ++messages; }
  long messages = 0;
};

void BM_CityStep(benchmark::State& state) {
  const int pieces = int(state.range(0));
  const CityLayout city = LayoutFor(pieces);
  CapturingLogSink quiet;
  World world;
  const auto buildStart = std::chrono::steady_clock::now();
  world.LoadFirstScene([&](World& w) {
    GameObject& ground = w.CreateGameObject("ground");
    ground.transform().SetPosition({float(city.side) / 2, -0.5f, float(city.side) / 2});
    ground.AddComponent<BoxCollider>().SetSize({float(city.side) + 20, 1, float(city.side) + 20});
    for (int b = 0; b < 50; ++b) {
      Vector3 center, size;
      city.Building(b, center, size);
      GameObject& building = w.CreateGameObject("building");
      building.transform().SetPosition(center);
      building.AddComponent<BoxCollider>().SetSize(size);
    }
    for (int i = 0; i < pieces; ++i) {
      GameObject& piece = w.CreateGameObject("piece");
      piece.transform().SetPosition(city.Piece(i));
      piece.AddComponent<BoxCollider>();
      piece.AddComponent<RigidBody>().SetIsKinematic(true);
    }
  });
  GameObject& tornado = world.CreateGameObject("tornado");
  tornado.AddComponent<RigidBody>().SetIsKinematic(true);
  auto& funnel = tornado.AddComponent<BoxCollider>();
  funnel.SetIsTrigger(true);
  funnel.SetSize({CityLayout::kTornadoX, 1.95f, CityLayout::kTornadoZ});
  auto& counter = tornado.AddComponent<Counter>();
  int step = 0;
  tornado.transform().SetPosition(city.Tornado(step++));
  world.Step(0.02f);
  // Building the city: objects, components, and the first step that puts
  // them into Bullet.
  const double buildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart)
          .count();
  world.StepFrames(10, 0.02f);

  PhysicsWorld& physics = PhysicsWorld::Of(world);
  long touching = 0;
  for (auto _ : state) {
    tornado.transform().SetPosition(city.Tornado(step++));
    world.Step(0.02f);
    touching += physics.stats().contactPairs;
  }
  state.counters["pieces"] = pieces;
  state.counters["touching"] = double(touching) / double(state.iterations());
  state.counters["pairs"] = physics.stats().broadphasePairs;
  state.counters["build_ms"] = buildMs;
  state.counters["per_piece"] = benchmark::Counter(
      pieces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(counter.messages);
}
BENCHMARK(BM_CityStep)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same city in stock Bullet, used the ordinary way.
void BM_StockBulletCityStep(benchmark::State& state) {
  const int pieces = int(state.range(0));
  const CityLayout city = LayoutFor(pieces);
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostCallback;
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](const Vector3& center, const Vector3& size, bool kinematic) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
    info.m_startWorldTransform.setOrigin(btVector3(center.x, center.y, center.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    if (kinematic) {
      bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
      bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(bodies.back().get());
  };
  add({float(city.side) / 2, -0.5f, float(city.side) / 2},
      {float(city.side) + 20, 1, float(city.side) + 20}, false);
  for (int b = 0; b < 50; ++b) {
    Vector3 center, size;
    city.Building(b, center, size);
    add(center, size, false);
  }
  for (int i = 0; i < pieces; ++i) add(city.Piece(i), {1, 1, 1}, true);

  btBoxShape funnelShape(btVector3(CityLayout::kTornadoX, 1.95f, CityLayout::kTornadoZ) * 0.5f);
  btPairCachingGhostObject ghost;
  ghost.setCollisionShape(&funnelShape);
  ghost.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
  world.addCollisionObject(&ghost, btBroadphaseProxy::SensorTrigger,
                           btBroadphaseProxy::AllFilter & ~btBroadphaseProxy::SensorTrigger);
  btManifoldArray manifolds;
  int step = 0;
  long touching = 0;
  for (auto _ : state) {
    const Vector3 p = city.Tornado(step++);
    ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.stepSimulation(0.02f, 0);
    // The overlaps of the trigger: its cached pairs, with a penetrating point.
    long overlapping = 0;
    btBroadphasePairArray& pairs = ghost.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      manifolds.resize(0);
      btBroadphasePair* pair =
          world.getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
      if (pair && pair->m_algorithm) pair->m_algorithm->getAllContactManifolds(manifolds);
      bool overlaps = false;
      for (int m = 0; m < manifolds.size() && !overlaps; ++m) {
        for (int k = 0; k < manifolds[m]->getNumContacts() && !overlaps; ++k) {
          overlaps = manifolds[m]->getContactPoint(k).getDistance() <= 0;
        }
      }
      overlapping += overlaps;
    }
    touching += overlapping;
  }
  state.counters["pieces"] = pieces;
  state.counters["touching"] = double(touching) / double(state.iterations());
  state.counters["per_piece"] = benchmark::Counter(
      pieces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  world.removeCollisionObject(&ghost);
  for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_StockBulletCityStep)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A piece that freezes (becomes kinematic) when it first touches the
// ground, as the game's building pieces do.
struct Freezer : Component {
  void OnCollisionBegin(const Collision& c) override {
    if (c.collider().CompareTag("Ground")) Get<RigidBody>()->SetIsKinematic(true);
  }
};

// The city of 5,000 standing pieces, and next to it a building of N pieces
// (a block of 1 m cubes, 6 x 5 wide) released at once: every piece made
// dynamic, the block collapses and each piece freezes on the ground. The mean
// step over the 2 s that takes, then the building is put back up.
void BM_CityStepWithCollapsingBuilding(benchmark::State& state) {
  const int pieces = 5000;
  const int released = int(state.range(0));
  const CityLayout city = LayoutFor(pieces);
  CapturingLogSink quiet;
  World world;
  std::vector<RigidBody*> block;
  auto blockPosition = [&](int i) {
    return Vector3(float(city.side) + 5 + float(i % 6), 0.5f + float(i / 30), 5 + float(i / 6 % 5));
  };
  world.LoadFirstScene([&](World& w) {
    GameObject& ground = w.CreateGameObject("ground");
    ground.SetTag("Ground");
    ground.transform().SetPosition({float(city.side) / 2 + 10, -0.5f, float(city.side) / 2});
    ground.AddComponent<BoxCollider>().SetSize({float(city.side) + 40, 1, float(city.side) + 20});
    for (int i = 0; i < pieces; ++i) {
      GameObject& piece = w.CreateGameObject("piece");
      piece.transform().SetPosition(city.Piece(i));
      piece.AddComponent<BoxCollider>();
      piece.AddComponent<RigidBody>().SetIsKinematic(true);
    }
    for (int i = 0; i < released; ++i) {
      GameObject& piece = w.CreateGameObject("released");
      piece.AddComponent<BoxCollider>();
      block.push_back(&piece.AddComponent<RigidBody>());
      block.back()->SetIsKinematic(true);
      piece.AddComponent<Freezer>();
    }
  });
  constexpr int kSteps = 100;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  int mostPairs = 0;
  int stillDynamic = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < released; ++i) {
      block[size_t(i)]->transform().SetPositionAndRotation(blockPosition(i), Math::Identity());
    }
    world.Step(0.02f);
    // The building comes down a little tilted, so it topples.
    for (RigidBody* body : block) {
      body->SetIsKinematic(false);
      body->SetAngularVelocity({0, 0, 0.3f});
    }
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) {
      world.Step(0.02f);
      mostPairs = std::max(mostPairs, physics.stats().broadphasePairs);
    }
    state.PauseTiming();
    stillDynamic = physics.stats().dynamicBodies;
    for (RigidBody* body : block) body->SetIsKinematic(true);
    state.ResumeTiming();
  }
  state.counters["most_pairs"] = mostPairs;
  state.counters["dynamic_after_2s"] = stillDynamic;
  state.counters["per_step"] = benchmark::Counter(
      double(kSteps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CityStepWithCollapsingBuilding)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- queries

constexpr int kQueryColliders = 5000;
constexpr int kQueryPoints = 1024;

// 5,000 boxes of assorted sizes on a 2 m grid (71 x 71), some turned.
struct QueryBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 half;
  int layer;
};

std::vector<QueryBox> QueryBoxes() {
  std::vector<QueryBox> boxes;
  RandomGenerator random(7);
  for (int i = 0; i < kQueryColliders; ++i) {
    QueryBox b;
    b.center = {float(i % 71) * 2, 0, float(i / 71) * 2};
    b.rotation = Math::Euler(0, random.Range(0.0f, 90.0f), 0);
    b.half = Vector3(random.Range(0.3f, 0.9f), 0.5f, random.Range(0.3f, 0.9f));
    b.layer = i % 4 == 0 ? 8 : 0;
    boxes.push_back(b);
  }
  return boxes;
}

std::vector<Vector3> QueryPoints() {
  std::vector<Vector3> points;
  RandomGenerator random(11);
  for (int i = 0; i < kQueryPoints; ++i) {
    points.emplace_back(random.Range(0.0f, 140.0f), random.Range(-0.5f, 0.5f),
                        random.Range(0.0f, 140.0f));
  }
  return points;
}

void BM_OverlapSphere(benchmark::State& state) {
  CapturingLogSink quiet;
  World world;
  for (const QueryBox& b : QueryBoxes()) {
    GameObject& go = world.CreateGameObject("box");
    go.SetLayer(b.layer);
    go.transform().SetPositionAndRotation(b.center, b.rotation);
    go.AddComponent<BoxCollider>().SetSize(b.half * 2.0f);
  }
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  world.StepFrames(10, 0.02f);  // queries come between steps, in play
  const std::vector<Vector3> points = QueryPoints();
  const int mask = int(state.range(0));
  std::vector<Collider*> found;
  physics.OverlapSphereNonAlloc(points[0], 0.5f, found, mask);
  size_t next = 0;
  long hits = 0;
  for (auto _ : state) {
    hits += physics.OverlapSphereNonAlloc(points[next++ % points.size()], 0.5f, found, mask);
  }
  state.counters["hits"] = double(hits) / double(state.iterations());
  state.SetLabel(mask == -1 ? "every layer" : "one layer in four");
}
BENCHMARK(BM_OverlapSphere)->Arg(-1)->Arg(1 << 8);

// The brute force: every box tested, closest point on the turned box.
void BM_BruteForceSphereLoop(benchmark::State& state) {
  const std::vector<QueryBox> boxes = QueryBoxes();
  const std::vector<Vector3> points = QueryPoints();
  const int mask = int(state.range(0));
  std::vector<const QueryBox*> found;
  size_t next = 0;
  long hits = 0;
  for (auto _ : state) {
    const Vector3 c = points[next++ % points.size()];
    const float r = 0.5f;
    found.clear();
    for (const QueryBox& b : boxes) {
      if ((unsigned(mask) & (1u << b.layer)) == 0) continue;
      const Vector3 local = glm::inverse(b.rotation) * (c - b.center);
      const Vector3 closest = glm::clamp(local, -b.half, b.half);
      const Vector3 d = local - closest;
      if (glm::dot(d, d) <= r * r) found.push_back(&b);
    }
    hits += long(found.size());
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits"] = double(hits) / double(state.iterations());
  state.SetLabel(mask == -1 ? "every layer" : "one layer in four");
}
BENCHMARK(BM_BruteForceSphereLoop)->Arg(-1)->Arg(1 << 8);

}  // namespace

BENCHMARK_MAIN();
