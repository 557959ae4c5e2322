// TweenEngine, the update: newly made tweens join, every top-level tween
// advances on its clock (prefetching what it will touch), and the callbacks
// gathered meanwhile are delivered after the walk.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

using namespace TweenDetail;

namespace {

// How many list entries ahead the update prefetches a slot's cache line,
// and the data the slot points to (which needs the slot's line).
constexpr size_t kPrefetchSlot = 32;
constexpr size_t kPrefetchData = 12;
constexpr size_t kPrefetchChildren = 6;

}  // namespace

// One update of a top-level tween. Inlined into the update loop.
[[gnu::always_inline]] inline void TweenEngine::Advance(Slot& s, float step) {
  bool justStarted = false;
  if (s.state == SlotState::Waiting) [[unlikely]] {
    if (!Begin(s, step)) return;
    justStarted = true;
  } else if (s.hasTarget && IsTargetDead(s)) [[unlikely]] {
    MarkTree(s, SlotState::Killed);
    return;
  }

  int loop = s.loop;
  float local;
  bool finished = false;
  const float d = s.duration;
  if (d > 0) [[likely]] {
    // Seconds into the current loop; while it runs nothing is written.
    const double t = Clock(s) - s.startTime;
    if (t + kTimeEpsilon < d) [[likely]] {
      local = static_cast<float>(t);
    } else {
      const double passed = std::floor((t + kTimeEpsilon) / d);
      if (s.loops >= 0 && static_cast<double>(loop) + passed >= static_cast<double>(s.loops)) {
        finished = true;
        loop = s.loops - 1;
        local = d;
      } else {
        loop += passed < 1e9 ? static_cast<int>(passed) : 1000000000;
        s.startTime += passed * d;
        local = std::clamp(static_cast<float>(t - passed * d), 0.0f, d);
      }
      s.loop = loop;
    }
  } else {
    // Zero-length loops: a finite tween ends at once; an endless one does a
    // loop per update.
    local = 0;
    if (s.loops >= 0) {
      finished = true;
      loop = s.loops - 1;
    } else if (!justStarted) {
      ++loop;
    }
    s.loop = loop;
  }

  if (s.loopType == LoopType::Incremental && loop != s.fromLoop) Rebase(s, loop);
  if (!Apply(s, loop, local)) [[unlikely]] {
    MarkTree(s, SlotState::Killed);
    return;
  }
  if (s.state != SlotState::Playing) [[unlikely]]
    return;  // its setter killed or completed it
  if (s.hasEachStep) Emit(s, EventKind::Update);
  if (finished) {
    MarkTree(s, SlotState::Completed);
    if (s.hasThen) Emit(s, EventKind::Complete);
  }
}

// A waiting tween's first updates: its delay runs down, then it reads its
// start value and its first loop begins with what is left of the step.
// False while it still waits, or when it could not start (then it is killed).
bool TweenEngine::Begin(Slot& s, float step) {
  if (s.delayLeft > 0) {
    s.delayLeft -= step;
    if (s.delayLeft > kTimeEpsilon) return false;
    step = std::max(0.0f, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (IsTargetDead(s) || !Start(s)) {
    MarkTree(s, SlotState::Killed);
    return false;
  }
  s.state = SlotState::Playing;
  s.startTime = Clock(s) - step;
  return true;
}

void TweenEngine::PrefetchData(const Slot& s) const {
  if (s.kind == TweenKind::FloatRef) return;  // its float is next to the previous ones
  if (s.target) {
    // A transform's pose and dirty flags spread over its first lines.
    __builtin_prefetch(s.target);
    __builtin_prefetch(static_cast<const char*>(s.target) + 64);
  }
  if (IsVectorKind(s.kind) || s.hasTarget) __builtin_prefetch(&ValuesOf(s));
  if (s.kind == TweenKind::Sequence) __builtin_prefetch(&ExtrasOf(s));  // its timeline
  if (s.kind == TweenKind::FloatAccessor || s.kind == TweenKind::Vector3Accessor ||
      s.kind == TweenKind::Vector4Accessor) {
    const char* accessor = reinterpret_cast<const char*>(&ExtrasOf(s).accessor);
    __builtin_prefetch(accessor);
    __builtin_prefetch(accessor + 64);
  }
}

// A sequence's nested tweens are not in the active list: once its timeline
// is in cache (PrefetchData), fetch what its tweens will touch.
void TweenEngine::PrefetchChildren(const Slot& s) const {
  if (s.kind != TweenKind::Sequence) return;
  for (const SequenceItem& item : ExtrasOf(s).items) {
    // Finished ones are skipped by the timeline (forward) unless it rewinds.
    if (item.slot == kNoSlot || item.phase == ChildPhase::Done) continue;
    const Slot& child = SlotAt(item.slot);
    __builtin_prefetch(&child);
    __builtin_prefetch(&ValuesOf(child));
  }
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) {
    Debug::LogError("TweenEngine::Update was called from inside a tween update; ignored.");
    return;
  }
  if (!(deltaTime >= 0)) deltaTime = 0;
  if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;
  updating_ = true;
  scaledClock_ += deltaTime;
  unscaledClock_ += unscaledDeltaTime;

  // 1. Tweens made since the last update join, in the order they were made.
  //    Those put into a sequence meanwhile are driven by it instead.
  for (const Entry& e : incoming_) {
    const Slot& s = *e.slot;
    if (s.generation == e.generation && !s.nested) active_.push_back(e);
  }
  incoming_.clear();

  // 2. Advance every top-level tween, compacting the list as we go. Callbacks
  //    are only gathered here, so game code never runs while the list is
  //    walked. Tweens that ended in an earlier update (their callbacks all
  //    delivered) are freed as the loop passes them; those ending now stay
  //    listed until the next update, so their callbacks below find them.
  const size_t n = active_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    // Slots are reached through the list, which the hardware does not
    // follow: fetch a slot's line well ahead, and nearer ahead what that
    // slot will touch besides (its values, accessors, target object).
    if (i + kPrefetchSlot < n) __builtin_prefetch(active_[i + kPrefetchSlot].slot);
    if (i + kPrefetchData < n) PrefetchData(*active_[i + kPrefetchData].slot);
    if (i + kPrefetchChildren < n) PrefetchChildren(*active_[i + kPrefetchChildren].slot);
    const Entry e = active_[i];
    Slot& s = *e.slot;
    if (s.generation != e.generation || s.nested) continue;  // reused, or owned by a sequence
    if (s.state == SlotState::Completed || s.state == SlotState::Killed) {
      FreeTree(s);
      continue;
    }
    if (kept != i) active_[kept] = e;  // no store while nothing was dropped
    ++kept;
    Advance(s, s.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
  }
  active_.resize(kept);

  // 3. Deliver the callbacks in the order they arose.
  Deliver(0);
  updating_ = false;
}

void TweenEngine::Emit(Slot& s, EventKind kind, uint32_t item) {
  events_.push_back({&s, s.generation, kind, item});
}

void TweenEngine::Deliver(size_t begin) {
  // A completing kill inside a callback delivers its own events from the
  // end of the list and truncates them again, so indices below stay valid.
  for (size_t i = begin; i < events_.size(); ++i) {
    const Event ev = events_[i];
    Slot& s = *ev.slot;
    if (s.generation != ev.generation || s.state == SlotState::Killed || s.state == SlotState::Free)
      continue;
    Extras& x = ExtrasOf(s);
    try {
      switch (ev.kind) {
        case EventKind::Update: {
          // The callback may replace itself (EachStep from inside EachStep):
          // hold it aside while it runs, put it back unless replaced.
          std::function<void()> fn = std::move(x.onUpdate);
          x.onUpdate = nullptr;
          try {
            if (fn) fn();
          } catch (...) {
            if (!x.onUpdate && s.generation == ev.generation) x.onUpdate = std::move(fn);
            throw;
          }
          if (!x.onUpdate && s.generation == ev.generation) x.onUpdate = std::move(fn);
          break;
        }
        case EventKind::Complete:
          if (x.onComplete) x.onComplete();
          break;
        case EventKind::Callback: {
          // A started sequence's timeline never changes, so the item stays put.
          const auto& item = x.items[ev.item];
          if (item.callback) item.callback();
          break;
        }
      }
    } catch (...) {
      World::ReportException(nullptr, ev.kind == EventKind::Update     ? "a tween's EachStep"
                                      : ev.kind == EventKind::Complete ? "a tween's Then"
                                                                       : "a sequence callback");
    }
  }
  events_.resize(begin);
}

}  // namespace Platform
