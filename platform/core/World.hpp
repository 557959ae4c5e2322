#pragma once
// The World owns everything of one run: scenes and their objects, the
// lifecycle dispatch, routines, time, the random generator and the platform
// services (physics, tweens, UI, input, storage...).
//
// One frame (Step), in this order:
//   1. services' FrameBegin (input polling);
//   2. as many fixed steps of fixedDeltaTime as the accumulated scaled time
//      asks (at most maxFixedStepsPerFrame): fixed-update callbacks, then the
//      services' FixedStep (physics step and contact messages);
//   3. start: every enabled, active component that has not started runs
//      Start, in execution order; components made during this phase start too;
//   4. services' BeforeUpdate (UI pointer events), update callbacks, routines,
//      services' AfterUpdate (tweens);
//   5. late-update callbacks, services' AfterLateUpdate;
//   6. services' Render;
//   7. deferred destructions (disable, then destroy callbacks), a pending
//      scene load, services' EndFrame (preference-store commit).
// Callbacks of one kind run in execution order, equal orders in creation
// order. An exception escaping a callback, handler or routine is caught here,
// logged at error level naming the component and the callback, and the frame
// goes on with the next component.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/WorldService.hpp"

namespace Platform {

struct WorldOptions {
  // Real time from the steady clock (windowed play) instead of advancing it by
  // each frame's time (headless runs and tests).
  bool realClock = false;
  int maxFixedStepsPerFrame = 5;
  uint32_t randomSeed = 0x5EED;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World of the running game (the most recently made one still alive).
  static World& Current();
  static bool HasCurrent();

  // ---- objects ----
  GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  GameObject& Spawn(const Template& recipe, Transform* parent = nullptr);
  GameObject& Spawn(const Template& recipe, Transform* parent, const Vector3& position,
                    const Quaternion& rotation);
  // Deferred to the end of the frame; children go with their parent. Until
  // then the target still works. Destroying a Transform is refused.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void Destroy(Object* object);
  // Moves the object's root into the persistent scene.
  void KeepAcrossScenes(GameObject& object);

  // Live components on objects active in the hierarchy, in creation order.
  template <class T>
  T* FindFirst() const;
  template <class T>
  std::vector<T*> FindAll() const;
  // Objects, including inactive ones, in creation order (roots and children).
  std::vector<GameObject*> AllGameObjects() const;
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;

  // ---- scenes ----
  const Scene& activeScene() const { return scenes_[static_cast<size_t>(activeScene_)]; }
  const Scene& persistentScene() const { return scenes_[0]; }
  // Builds the first scene: one activation batch (all creation callbacks in
  // execution order, then the enable callbacks).
  void LoadFirstScene(const std::function<void(World&)>& build);
  // Destroys the non-persistent objects, makes a new active scene, notifies
  // active-scene-changed (previous, next) and builds the new one. Called
  // during a frame it takes effect at the end of that frame; called from a
  // callback or a publish outside a frame, when the outermost one returns.
  // Either way no code still walking the old scene's components sees them go.
  void LoadScene(std::string name, std::function<void(World&)> build);
  // Marks a stretch in which code runs over components (a callback, an event
  // publish): a scene load asked for inside it waits for the outermost one.
  // The count is the process's (the game runs one World on its main thread),
  // so entering and leaving costs one increment and one decrement.
  class CallbackScope {
   public:
    CallbackScope() noexcept { ++depth_; }
    ~CallbackScope() {
      if (--depth_ == 0 && waitingLoad_) RunWaitingLoad();
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
    static bool Inside() { return depth_ > 0; }

   private:
    friend class World;
    static void RunWaitingLoad() noexcept;
    static inline int depth_ = 0;
    // The World whose scene load waits for the outermost scope to end.
    static inline World* waitingLoad_ = nullptr;
  };
  using SceneChangedHandler = std::function<void(const Scene& current, const Scene& next)>;
  void AddActiveSceneChanged(const void* owner, SceneChangedHandler handler);
  void RemoveActiveSceneChanged(const void* owner);

  // An activation batch: creation callbacks of components made inside it wait
  // for its end. Batches nest.
  void BeginActivationBatch() { ++batchDepth_; }
  void EndActivationBatch();

  // ---- frames ----
  // Runs one frame of frameSeconds of unscaled time.
  void Step(float frameSeconds = 1.0f / 60.0f);
  void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
  // Asks the run to end; the main loop checks quitRequested().
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Quit callbacks, then every object destroyed, then services' Quit. Runs
  // once; the destructor runs it if nobody did.
  void Shutdown();
  bool isShuttingDown() const { return shuttingDown_; }
  bool inFrame() const { return inFrame_; }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RandomGenerator& random() { return random_; }

  // ---- services ----
  template <class S>
  S& Service();
  template <class S>
  S* FindService() const;
  WorldService& AddService(std::unique_ptr<WorldService> service);

  // ---- used by the platform itself ----
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  // Runs fn, catching and logging what it throws (the platform boundary).
  template <class F>
  static void Guard(const Component* component, const char* callback, F&& fn) {
    try {
      CallbackScope scope;
      fn();
    } catch (...) {
      ReportException(component, callback);
    }
  }
  static void ReportException(const Component* component, const char* callback);
  // Watched transforms whose world pose changed since the last take. The
  // overload swaps buffers with `into` (cleared first), so a service that
  // keeps its vector takes the queue without allocating. One consumer (physics).
  std::vector<Transform*> TakeChangedTransforms();
  void TakeChangedTransforms(std::vector<Transform*>& into);
  // Components attached and not yet freed (destroyed ones go at the end of
  // their frame).
  size_t liveComponentCount() const { return componentCount_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  // The state only the World's own files use (WorldParts.hpp): scene-load
  // requests, the activation, start, destruction and changed-transform
  // queues, the per-frame dispatch lists and the routine table.
  struct Parts;
  struct Dispatch;
  struct Routines;

  // World.cpp
  GameObject& SpawnWithPose(const Template& recipe, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);
  void DiscardUnborn(size_t first);
  void DoLoadScene(const std::string& name, const std::function<void(World&)>& build);
  void RunPendingSceneLoad() noexcept;
  template <class Hook>
  void ForEachService(Hook hook);
  void SortServices();
  void QueueChangedTransform(Transform& t);
  // WorldLifecycle.cpp
  void OnComponentAttached(Component& c);
  void ActivateBatch(std::vector<Component*>& list);
  void AwakeComponent(Component& c);
  static void SyncEnabled(Component& c);
  void RunStartPhase();
  void RunDestroyQueue();
  void DestroyNow(GameObject& root);
  void DestroyComponentNow(Component& c);
  void CompactAfterDestruction();

  // What the inline members and the templates below read.
  WorldOptions options_;
  World* previous_ = nullptr;
  TimeState time_;
  RandomGenerator random_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null = removed
  std::vector<Scene> scenes_;
  int activeScene_ = 1;
  int batchDepth_ = 0;
  std::vector<std::unique_ptr<WorldService>> services_;
  // Services found by the class they were asked for: facades ask on every
  // call, and the search casts every service. Services live until the World
  // ends, so an entry never goes stale.
  mutable std::vector<std::pair<const std::type_info*, WorldService*>> serviceLookup_;
  size_t componentCount_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
  bool shutDown_ = false;
  std::unique_ptr<Parts> parts_;
};

// ---- templates ----

template <class T>
T* World::FindFirst() const {
  for (const auto& o : objects_) {
    if (!o || o->destroyed_ || !o->IsActiveInTree()) continue;
    if (T* c = o->Get<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!o || o->destroyed_ || !o->IsActiveInTree()) continue;
    for (T* c : o->GetAll<T>()) out.push_back(c);
  }
  return out;
}

template <class S>
S* World::FindService() const {
  for (const auto& [type, service] : serviceLookup_) {
    if (*type == typeid(S)) return static_cast<S*>(service);
  }
  for (const auto& s : services_) {
    if (auto* typed = dynamic_cast<S*>(s.get())) {
      serviceLookup_.emplace_back(&typeid(S), typed);
      return typed;
    }
  }
  return nullptr;
}

template <class S>
S& World::Service() {
  if (S* s = FindService<S>()) return *s;
  if constexpr (std::is_constructible_v<S, World&>) {
    return static_cast<S&>(AddService(std::make_unique<S>(*this)));
  } else {
    return static_cast<S&>(AddService(std::make_unique<S>()));
  }
}

}  // namespace Platform
