// Tween update cost, each next to a hand-written loop doing the same math in
// this binary:
//   (a) 64,000 endless float tweens with mixed eases, against a loop that
//       advances, wraps, eases and lerps the same values over packed arrays;
//       the same with getter/setter pairs, against the loop storing through
//       the same kind of std::function setters; also 4,000 of each, which
//       stay in cache;
//   (b) 2,000 transform tweens (moves, jumps, scales and two-step sequences)
//       against a loop writing the same transforms with the same math;
//   (c) churn: tweens made and finished every frame, reusing pooled slots.
// At start-up each pair runs 5 s of frames side by side and every value is
// compared (see CheckSameValues and CheckSameTransforms).
// Goals: (a) direct floats within 2x of their loop and under 1.5 ms per
// update, (b) within 3x. A counting global operator new reports heap
// allocations per update ("allocs/update"), which must be 0 in steady state.
//
//   cmake --preset bench && cmake --build --preset bench --target TweenBench
//   build/bench/bench/TweenBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// Every heap allocation of the program goes through here and is counted.
// The operators stay out of line: inlined into callers, g++ would pair a
// `new` expression with free() and warn about a mismatch that is not one.
[[gnu::noinline]] void* operator new(std::size_t bytes) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t bytes) {
  return operator new(bytes);
}
// Over-aligned types (the engine's cache-line slots) come through here.
[[gnu::noinline]] void* operator new(std::size_t bytes, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (bytes + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace Platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFloatTweens = 64000;
constexpr int kTransformTweens = 2000;

Ease MixedEase(int i) {
  return static_cast<Ease>(i % kEaseCount);
}
float MixedDuration(int i) {
  return 0.5f + static_cast<float>(i % 17) * 0.125f;
}
float StartValue(int i) {
  return static_cast<float>(i % 100);
}

// Runs the timed updates, counting allocations inside them only.
template <class Update>
void TimedUpdates(benchmark::State& state, Update update, int items) {
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocations.load(std::memory_order_relaxed);
    update();
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["allocs/update"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}

// ---------------------------------------------------------------- (a) floats

// The hand-written loops: the same work as the engine does for an endless
// restart tween (advance the loop time, wrap it with the engine's tolerance,
// ease through the same EvaluateEase, lerp, store), over packed arrays and
// with nothing else: no handles, no states, no loop types, no callbacks. The
// strongest loop a game would write for these tweens. The accessor loop
// stores through the same kind of std::function setter the accessor tweens
// get, so it pays the same indirect call.
struct FloatLoop {
  std::vector<float> value, from, to, time, duration;
  std::vector<Ease> ease;
  std::vector<std::function<void(float)>> setter;

  FloatLoop(int count, bool accessors)
      : value(size_t(count)),
        from(size_t(count)),
        to(size_t(count)),
        time(size_t(count), 0.0f),
        duration(size_t(count)),
        ease(size_t(count)) {
    for (size_t i = 0; i < size_t(count); ++i) {
      from[i] = value[i] = StartValue(int(i));
      to[i] = from[i] + 10.0f;
      duration[i] = MixedDuration(int(i));
      ease[i] = MixedEase(int(i));
      if (accessors) {
        float* v = &value[i];
        setter.emplace_back([v](float x) { *v = x; });
      }
    }
  }
  float Next(size_t i) {
    float t = time[i] + kFrame;
    if (t + 1e-5f >= duration[i]) t -= duration[i];
    time[i] = t;
    return from[i] + (to[i] - from[i]) * EvaluateEase(ease[i], t / duration[i]);
  }
  void Update() {
    for (size_t i = 0, n = value.size(); i < n; ++i) value[i] = Next(i);
  }
  void UpdateThroughSetters() {
    for (size_t i = 0, n = value.size(); i < n; ++i) setter[i](Next(i));
  }
};

// The engine's float tweens over values like the loop's.
struct FloatTweens {
  World world;
  TweenEngine& engine = world.Service<TweenEngine>();
  std::vector<float> value;

  FloatTweens(int count, bool accessors) : value(size_t(count)) {
    for (int i = 0; i < count; ++i) {
      float* v = &value[size_t(i)];
      *v = StartValue(i);
      Tween tween = accessors ? engine.Animate([v] { return *v; }, [v](float x) { *v = x; },
                                               *v + 10.0f, MixedDuration(i))
                              : engine.Animate(*v, *v + 10.0f, MixedDuration(i));
      tween.WithEase(MixedEase(i)).Loop(-1);
    }
    engine.Update(kFrame, kFrame);  // every tween starts, one frame in
  }
  void Update() { engine.Update(kFrame, kFrame); }
};

// Runs both for 5 s of frames (every duration wraps at least twice) and
// compares every value. The engine keeps time as a double clock and the loop
// sums floats, which drift apart by a few microseconds; where a curve is
// steep (the circular ones at their middle) that shows in the value, so 0.05
// of the 10-unit range is allowed. A tween that lands within rounding of its
// loop's end may wrap one frame apart in the two (allowed on a frame next to
// a wrap only). An empty string when they agree.
std::string CheckSameValues(bool accessors) {
  constexpr int kCount = 4000;
  constexpr int kFrames = 300;
  FloatTweens tweens(kCount, accessors);
  FloatLoop loop(kCount, accessors);
  long wrappedApart = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (frame > 1) tweens.Update();
    accessors ? loop.UpdateThroughSetters() : loop.Update();
    for (size_t i = 0; i < size_t(kCount); ++i) {
      if (std::fabs(tweens.value[i] - loop.value[i]) <= 0.05f) continue;
      const float t = loop.time[i];
      if (t > 1.5f * kFrame && t < loop.duration[i] - 1.5f * kFrame) {
        return "tween " + std::to_string(i) + " and its loop differ at frame " +
               std::to_string(frame) + ": " + std::to_string(tweens.value[i]) + " and " +
               std::to_string(loop.value[i]);
      }
      ++wrappedApart;
    }
  }
  if (wrappedApart * 100 > long(kCount) * kFrames) return "too many values wrapped apart";
  return {};
}

bool SameValuesOrSkip(benchmark::State& state, bool accessors) {
  static const std::string problems[2] = {CheckSameValues(false), CheckSameValues(true)};
  const std::string& problem = problems[accessors ? 1 : 0];
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void BM_FloatHandLoop(benchmark::State& state) {
  if (!SameValuesOrSkip(state, false)) return;
  FloatLoop loop(int(state.range(0)), false);
  TimedUpdates(
      state, [&] { loop.Update(); }, int(state.range(0)));
}
BENCHMARK(BM_FloatHandLoop)->Arg(kFloatTweens)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens(benchmark::State& state) {
  if (!SameValuesOrSkip(state, false)) return;
  FloatTweens tweens(int(state.range(0)), false);
  TimedUpdates(
      state, [&] { tweens.Update(); }, int(state.range(0)));
}
BENCHMARK(BM_FloatTweens)->Arg(kFloatTweens)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FloatSetterHandLoop(benchmark::State& state) {
  if (!SameValuesOrSkip(state, true)) return;
  FloatLoop loop(int(state.range(0)), true);
  TimedUpdates(
      state, [&] { loop.UpdateThroughSetters(); }, int(state.range(0)));
}
BENCHMARK(BM_FloatSetterHandLoop)->Arg(kFloatTweens)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_FloatAccessorTweens(benchmark::State& state) {
  if (!SameValuesOrSkip(state, true)) return;
  FloatTweens tweens(int(state.range(0)), true);
  TimedUpdates(
      state, [&] { tweens.Update(); }, int(state.range(0)));
}
BENCHMARK(BM_FloatAccessorTweens)->Arg(kFloatTweens)->Arg(4000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- (b) transforms

// 2,000 pieces under 20 carriers: a quarter move, a quarter jump, a quarter
// scale, a quarter play a two-step sequence (move out, then scale down).
struct Pieces {
  World world;
  std::vector<Transform*> t;
  Pieces() {
    std::vector<Transform*> carriers;
    for (int c = 0; c < 20; ++c) {
      carriers.push_back(&world.CreateGameObject("carrier").transform());
      carriers.back()->SetLocalPosition({static_cast<float>(c), 0, 0});
    }
    for (int i = 0; i < kTransformTweens; ++i) {
      t.push_back(
          &world.CreateGameObject("piece", carriers[static_cast<size_t>(i % 20)]).transform());
    }
  }
  static Vector3 Target(int i) {
    return {static_cast<float>(i % 7), 1.0f, static_cast<float>(i % 5)};
  }
};

// The hand loop writes the same transforms with the same math, and skips
// what the engine must do on top: liveness checks of targets, handles,
// sequence timelines. The sequence's two steps are one loop time split in two.
struct TransformLoop {
  struct Item {
    Vector3 from, change;
    float time, duration;
    Ease ease;
  };
  Pieces p;
  std::vector<Item> items;

  TransformLoop() : items(kTransformTweens) {
    for (int i = 0; i < kTransformTweens; ++i) {
      items[size_t(i)] = {Vector3(0.0f), Pieces::Target(i), 0.0f, MixedDuration(i), MixedEase(i)};
    }
  }
  void Update() {
    for (int i = 0; i < kTransformTweens; ++i) {
      Item& it = items[static_cast<size_t>(i)];
      Transform& tr = *p.t[static_cast<size_t>(i)];
      const int kind = i % 4;
      const float span = kind == 3 ? 2.0f * it.duration : it.duration;
      const float before = it.time;
      float t = before + kFrame;
      if (t + 1e-5f >= span) t -= span;
      it.time = t;
      switch (kind) {
        case 0:
          tr.SetLocalPosition(it.from + it.change * EvaluateEase(it.ease, t / it.duration));
          break;
        case 1: {
          const float e = EvaluateEase(it.ease, t / it.duration);
          Vector3 pos = it.from + it.change * e;
          const float u = std::clamp(e, 0.0f, 1.0f);
          pos.y += 2.0f * 4.0f * u * (1.0f - u);
          tr.SetLocalPosition(pos);
          break;
        }
        case 2:
          tr.SetLocalScale(Vector3(1.0f) + it.change * EvaluateEase(it.ease, t / it.duration));
          break;
        case 3:
          // The sequence: the move step ends at its end when the scale step
          // begins, and the scale step goes back to its start when the
          // sequence starts over.
          if (t < it.duration) {
            if (before >= it.duration) tr.SetLocalScale(Vector3(1.0f));
            tr.SetLocalPosition(it.from + it.change * EvaluateEase(it.ease, t / it.duration));
          } else {
            if (before < it.duration) tr.SetLocalPosition(it.from + it.change);
            tr.SetLocalScale(Vector3(1.0f) -
                             Vector3(0.5f) *
                                 EvaluateEase(it.ease, (t - it.duration) / it.duration));
          }
          break;
      }
    }
  }
};

struct TransformTweens {
  Pieces p;
  TweenEngine& engine = p.world.Service<TweenEngine>();

  TransformTweens() {
    for (int i = 0; i < kTransformTweens; ++i) {
      Transform& tr = *p.t[static_cast<size_t>(i)];
      const float d = MixedDuration(i);
      const Ease ease = MixedEase(i);
      switch (i % 4) {
        case 0:
          engine.LocalMove(tr, Pieces::Target(i), d).WithEase(ease).Loop(-1);
          break;
        case 1:
          engine.Jump(tr, Pieces::Target(i), 2.0f, 1, d, true).WithEase(ease).Loop(-1);
          break;
        case 2:
          engine.Scale(tr, Vector3(1.0f) + Pieces::Target(i), d).WithEase(ease).Loop(-1);
          break;
        case 3:
          engine.NewSequence()
              .Append(engine.LocalMove(tr, Pieces::Target(i), d).WithEase(ease))
              .Append(engine.Scale(tr, Vector3(0.5f), d).WithEase(ease))
              .Loop(-1);
          break;
      }
    }
    engine.Update(kFrame, kFrame);  // every tween starts, one frame in
  }
  void Update() { engine.Update(kFrame, kFrame); }
};

// Built by appending: "(" + string trips a false -Wrestrict in g++ 12 at -O3.
std::string Text(const Vector3& v) {
  std::string out(1, '(');
  for (int k = 0; k < 3; ++k) {
    out += std::to_string(v[k]);
    out += k < 2 ? ", " : ")";
  }
  return out;
}

// As for floats: 5 s of frames, every local position and scale compared
// (0.05 allowed for clock rounding on steep curves; frames next to a wrap
// may differ, at most 1% of them). An empty string when they agree.
std::string CheckSameTransforms() {
  TransformTweens tweens;
  TransformLoop loop;
  constexpr int kFrames = 300;
  long wrappedApart = 0;
  for (int frame = 1; frame <= kFrames; ++frame) {
    if (frame > 1) tweens.Update();
    loop.Update();
    for (size_t i = 0; i < size_t(kTransformTweens); ++i) {
      const Transform& a = *tweens.p.t[i];
      const Transform& b = *loop.p.t[i];
      const Vector3 dp = a.localPosition() - b.localPosition();
      const Vector3 ds = a.localScale() - b.localScale();
      if (std::max({std::fabs(dp.x), std::fabs(dp.y), std::fabs(dp.z), std::fabs(ds.x),
                    std::fabs(ds.y), std::fabs(ds.z)}) <= 0.05f)
        continue;
      const auto& item = loop.items[i];
      const float span = i % 4 == 3 ? 2.0f * item.duration : item.duration;
      const float t = item.time;
      const bool nearWrap = t <= 1.5f * kFrame || t >= span - 1.5f * kFrame ||
                            (i % 4 == 3 && std::fabs(t - item.duration) <= 1.5f * kFrame);
      if (!nearWrap) {
        return "transform " + std::to_string(i) +
               " of the tweens and of the loop differ at frame " + std::to_string(frame) +
               ": position " + Text(a.localPosition()) + " and " + Text(b.localPosition()) +
               ", scale " + Text(a.localScale()) + " and " + Text(b.localScale());
      }
      ++wrappedApart;
    }
  }
  if (wrappedApart * 100 > long(kTransformTweens) * kFrames) return "too many wrapped apart";
  return {};
}

bool SameTransformsOrSkip(benchmark::State& state) {
  static const std::string problem = CheckSameTransforms();
  if (problem.empty()) return true;
  state.SkipWithError(problem.c_str());
  return false;
}

void BM_TransformHandLoop(benchmark::State& state) {
  if (!SameTransformsOrSkip(state)) return;
  TransformLoop loop;
  TimedUpdates(
      state, [&] { loop.Update(); }, kTransformTweens);
}
BENCHMARK(BM_TransformHandLoop)->Unit(benchmark::kMicrosecond);

void BM_TransformTweens(benchmark::State& state) {
  if (!SameTransformsOrSkip(state)) return;
  TransformTweens tweens;
  TimedUpdates(
      state, [&] { tweens.Update(); }, kTransformTweens);
}
BENCHMARK(BM_TransformTweens)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- (c) churn

// 256 short tweens made every frame, each living 4 frames: about 1,000
// alive at once, finished slots reused by the next ones.
void BM_TweenChurn(benchmark::State& state) {
  World world;
  TweenEngine& engine = world.Service<TweenEngine>();
  std::vector<float> value(256);
  auto frame = [&] {
    for (float& v : value) engine.Animate(v, 1.0f, 3.5f * kFrame);
    engine.Update(kFrame, kFrame);
  };
  for (int i = 0; i < 16; ++i) frame();  // the pool grows to its steady size
  TimedUpdates(state, frame, 256);
  state.counters["slots"] = benchmark::Counter(static_cast<double>(engine.SlotCount()));
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
