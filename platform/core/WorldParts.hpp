#pragma once
// What the World's source files share and nobody else sees: the World's
// internal state (World::Parts), the per-frame dispatch lists, the routine
// table and the execution-order sort. World.cpp
// holds the World's life, frame, scenes, quit and services;
// WorldLifecycle.cpp the creation, enable and start callbacks and the
// deferred destruction.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/World.hpp"

namespace Platform {

// A function object rather than a function, so that sorts inline it.
inline constexpr auto ExecutesBefore = [](const Component* a, const Component* b) {
  if (a->executionOrderValue() != b->executionOrderValue())
    return a->executionOrderValue() < b->executionOrderValue();
  return a->creationSequence() < b->creationSequence();
};

// Creation sequences are unique, so this order has no ties to keep stable.
// Switching one object on or off sorts a handful of components: a plain
// insertion sort does that without the library's calls to move memory.
inline void SortByExecutionOrder(std::vector<Component*>& list) {
  if (list.size() > 32) {
    std::sort(list.begin(), list.end(), ExecutesBefore);
    return;
  }
  for (size_t i = 1; i < list.size(); ++i) {
    Component* c = list[i];
    size_t j = i;
    for (; j > 0 && ExecutesBefore(c, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = c;
  }
}

// A list of components that receive one per-frame callback kind, kept in
// execution order. New components wait in `pending` and are merged in at the
// start of the next dispatch; destroyed ones are removed by Compact at the
// end of the frame. The loop itself only tests one flag per component.
struct DispatchList {
  std::vector<Component*> items;
  std::vector<Component*> pending;

  void Add(Component* c) { pending.push_back(c); }

  void MergePending() {
    if (pending.empty()) return;
    std::sort(pending.begin(), pending.end(), ExecutesBefore);
    size_t mid = items.size();
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
    std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(),
                       ExecutesBefore);
  }

  template <class Call>
  void Run(const char* name, Call call) {
    MergePending();
    // Components added meanwhile go to `pending` and destroyed ones stay
    // until Compact at the end of the frame, so `items` does not change under
    // us and its storage can be read through a plain pointer.
    Component* const* data = items.data();
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = data[i];
      if (!c->runnable_) continue;
      try {
        call(c);
      } catch (...) {
        World::ReportException(c, name);
      }
    }
  }

  void Compact() {
    auto gone = [](Component* c) { return c->destroying_; };
    items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
    pending.erase(std::remove_if(pending.begin(), pending.end(), gone), pending.end());
  }
};

struct World::Dispatch {
  DispatchList fixedUpdate;
  DispatchList update;
  DispatchList lateUpdate;
};

// Started routines, resumed once per frame after the update callbacks.
struct World::Routines {
  struct Entry {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    int startFrame;
    double wakeTime;  // scaled or real seconds, by wait kind
  };
  std::vector<Entry> entries;
  uint64_t nextId = 1;

  // Ends a routine. One that is running right now (it stopped itself, its
  // owner's routines or deactivated its owner) is only marked: its frame is
  // freed by RunStep when the step returns.
  static void Finish(Entry& e) {
    if (e.handle) Release(e.handle);
    e.handle = {};
    if (Component* c = e.owner.Get()) c->routineCount_--;
  }

  static void Release(Routine::Handle h) {
    if (h.promise().inUse) {
      h.promise().abandoned = true;
    } else {
      h.destroy();
    }
  }

  // Runs fn (a step or the wait's condition) on the routine's frame. Returns
  // false when the routine was stopped meanwhile; its frame is gone then.
  template <class F>
  static bool RunStep(Routine::Handle h, F&& fn) {
    h.promise().inUse = true;
    fn();
    h.promise().inUse = false;
    if (!h.promise().abandoned) return true;
    h.destroy();
    return false;
  }

  // After a step: reports what the routine threw (its promise keeps it;
  // resume itself never throws) and says whether it failed.
  static bool Failed(Routine::Handle h, const Component* owner) {
    if (!h.promise().error) return false;
    try {
      std::rethrow_exception(h.promise().error);
    } catch (...) {
      World::ReportException(owner, "routine");
    }
    return true;
  }

  // When a routine that just suspended may run again, on its wait's clock.
  static double WakeTime(const TimeState& t, const RoutineWait& w) {
    return w.kind == RoutineWait::Kind::RealSeconds ? t.realtime + w.seconds : t.time + w.seconds;
  }
};

// The World's state that only its own files read.
struct World::Parts {
  double fixedAccumulator = 0;  // scaled seconds not yet taken by fixed steps
  double realClockStart = 0;    // steady-clock seconds when the World was made

  std::vector<std::pair<const void*, SceneChangedHandler>> sceneChanged;
  std::string pendingSceneName;
  std::function<void(World&)> pendingSceneBuild;
  bool sceneLoadPending = false;

  std::vector<Component*> batch;       // waiting for the open activation batch
  std::vector<Component*> startQueue;  // enabled, active, not started yet
  std::vector<Object*> destroyQueue;   // asked for this frame
  std::vector<Transform*> changedTransforms;
  Dispatch dispatch;
  Routines routines;

  // What this frame's destruction touched, so that freeing it reads only
  // those objects: the creation sequences of objects marked destroyed, and
  // of objects that lost a component destroyed alone. Sequences, not
  // pointers, since an object on either list may already be gone.
  std::vector<uint64_t> destroyedObjects;
  std::vector<uint64_t> trimmedObjects;
  std::vector<size_t> slotScratch;  // reused by CompactAfterDestruction
  bool destroyedSomething = false;

  uint64_t nextSequence = 1;  // creation order of objects and components
  bool servicesSorted = true;
};

}  // namespace Platform
