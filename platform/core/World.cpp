#include "platform/core/World.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/TypeName.hpp"

namespace Platform {
namespace {

World* g_current = nullptr;

// A function object rather than a function, so that sorts inline it.
constexpr auto ExecutesBefore = [](const Component* a, const Component* b) {
  if (a->executionOrderValue() != b->executionOrderValue())
    return a->executionOrderValue() < b->executionOrderValue();
  return a->creationSequence() < b->creationSequence();
};

// Creation sequences are unique, so this order has no ties to keep stable.
// Switching one object on or off sorts a handful of components: a plain
// insertion sort does that without the library's calls to move memory.
void SortByExecutionOrder(std::vector<Component*>& list) {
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

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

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

// ---------------------------------------------------------------- life

World::World(WorldOptions options)
    : options_(options),
      random_(options.randomSeed),
      dispatch_(std::make_unique<Dispatch>()),
      routines_(std::make_unique<Routines>()) {
  previous_ = g_current;
  g_current = this;
  scenes_.push_back({"Permanent", 0});
  scenes_.push_back({"Main", 1});
  realClockStart_ = SteadySeconds();
}

World::~World() {
  Shutdown();
  if (CallbackScope::waitingLoad_ == this) CallbackScope::waitingLoad_ = nullptr;
  serviceLookup_.clear();
  services_.clear();
  g_current = previous_;
  RunLifetime::EndRun();
}

World& World::Current() {
  if (!g_current) throw std::logic_error("No World exists: make a Platform::World first.");
  return *g_current;
}

bool World::HasCurrent() {
  return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go.sceneIndex_ = activeScene_;
  objects_.push_back(std::move(owned));
  go.AddComponent<Transform>();
  if (parent) {
    go.transform_->SetParent(parent, false);
  }
  return go;
}

GameObject& World::Spawn(const Template& recipe, Transform* parent) {
  return SpawnWithPose(recipe, parent, nullptr, nullptr);
}

GameObject& World::Spawn(const Template& recipe, Transform* parent, const Vector3& position,
                         const Quaternion& rotation) {
  return SpawnWithPose(recipe, parent, &position, &rotation);
}

// Runs the recipe as one activation batch; the pose, when given, is the
// world pose of the new root.
GameObject& World::SpawnWithPose(const Template& recipe, Transform* parent, const Vector3* position,
                                 const Quaternion* rotation) {
  if (!recipe) {
    throw std::invalid_argument(
        "Spawn: the template is empty. Assign a template before spawning it.");
  }
  BeginActivationBatch();
  const size_t firstNew = objects_.size();
  GameObject* root = nullptr;
  try {
    root = &recipe.recipe_->build(*this);
    root->SetName(recipe.name() + "(Clone)");
    if (parent) root->transform().SetParent(parent, false);
    if (position && rotation) root->transform().SetPositionAndRotation(*position, *rotation);
  } catch (...) {
    DiscardUnborn(firstNew);
    EndActivationBatch();
    throw;
  }
  EndActivationBatch();
  return *root;
}

// Takes back what a failed recipe built: the objects made since `first`.
// Their callbacks wait for the batch that is still open, so none has run;
// they are unlinked and freed without any.
void World::DiscardUnborn(size_t first) {
  if (first >= objects_.size()) return;
  std::unordered_set<const Object*> unborn;
  for (size_t i = first; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    unborn.insert(&o);
    o.destroyed_ = true;
    for (auto& c : o.components_) {
      unborn.insert(c.get());
      c->destroying_ = true;
    }
  }
  auto isUnborn = [&](const Object* o) { return unborn.count(o) > 0; };
  for (auto& owned : objects_) {
    GameObject* o = owned.get();
    Transform* parent = o ? o->transform().parent_ : nullptr;
    // A new object under an older one, or an older one moved under a new one.
    if (!parent || isUnborn(&parent->gameObject()) == isUnborn(o)) continue;
    std::erase(parent->children_, &o->transform());
    o->transform().parent_ = nullptr;
    if (!isUnborn(o)) {
      o->transform().MarkDirty();
      o->RefreshActive();
    }
  }
  std::erase_if(batch_, isUnborn);
  std::erase_if(startQueue_, isUnborn);
  std::erase_if(destroyQueue_, isUnborn);
  std::erase_if(changedTransforms_, isUnborn);
  for (size_t i = first; i < objects_.size(); ++i) {
    componentCount_ -= objects_[i]->components_.size();
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(first), objects_.end());
}

void World::Destroy(GameObject& object) {
  if (object.destroyRequested_ || object.destroyed_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy '" +
                    component.gameObject().name() + "' instead.");
    return;
  }
  if (component.destroyRequested_ || component.destroying_) return;
  component.destroyRequested_ = true;
  destroyQueue_.push_back(&component);
}

void World::Destroy(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    Destroy(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    Destroy(*c);
  }
}

void World::KeepAcrossScenes(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  root.sceneIndex_ = 0;
}

std::vector<GameObject*> World::AllGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->destroyed_) out.push_back(o.get());
  }
  return out;
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->IsActiveInTree() && o->name() == name) return o.get();
  }
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_) {
    if (o && !o->destroyed_ && o->IsActiveInTree() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  ++componentCount_;
  if (!c.gameObject().IsActiveInTree()) return;  // waits for first activation
  if (batchDepth_ > 0) {
    batch_.push_back(&c);
  } else {
    AwakeComponent(c);
    SyncEnabled(c);
  }
}

void World::EndActivationBatch() {
  if (--batchDepth_ > 0 || batch_.empty()) return;
  std::vector<Component*> list;
  list.swap(batch_);
  ActivateBatch(list);
  // Hand the storage back, so switching pooled objects on and off does not
  // allocate every time; a callback may have started a new batch meanwhile.
  if (batch_.empty()) {
    list.clear();
    batch_.swap(list);
  }
}

void World::ActivateBatch(std::vector<Component*>& list) {
  CallbackScope scope;
  SortByExecutionOrder(list);
  for (Component* c : list) {
    if (!c->awoken_ && !c->destroying_ && c->gameObject().IsActiveInTree()) AwakeComponent(*c);
  }
  for (Component* c : list) {
    if (!c->destroying_) SyncEnabled(*c);
  }
}

void World::AwakeComponent(Component& c) {
  c.awoken_ = true;
  if (c.callbacks_ & kCallbackFixedUpdate) dispatch_->fixedUpdate.Add(&c);
  if (c.callbacks_ & kCallbackUpdate) dispatch_->update.Add(&c);
  if (c.callbacks_ & kCallbackLateUpdate) dispatch_->lateUpdate.Add(&c);
  Guard(&c, "Awake", [&] { c.Awake(); });
}

// Delivers OnEnable / OnDisable when the component's effective state
// (created, enabled, active in the hierarchy, not being destroyed) differs
// from the one last delivered, and keeps the dispatch flag in step. It reads
// only the component itself (its object's activity is mirrored in it), so
// switching a started component off and on touches no other memory.
void World::SyncEnabled(Component& c) {
  bool want = c.awoken_ && c.enabled_ && c.objectActive_ && !c.destroying_;
  if (want != c.enableDelivered_) {
    c.enableDelivered_ = want;
    if (want) {
      if (!c.started_ && !c.inStartQueue_) {
        c.inStartQueue_ = true;
        c.world().startQueue_.push_back(&c);
      }
      Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else {
      c.runnable_ = false;
      Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
  }
  c.runnable_ = c.enableDelivered_ && c.started_ && c.enableDelivered_ == want;
}

void World::RunStartPhase() {
  // Components made during this phase join the queue and start in it too.
  while (!startQueue_.empty()) {
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    std::stable_sort(queue.begin(), queue.end(), ExecutesBefore);
    for (Component* c : queue) {
      c->inStartQueue_ = false;
      if (c->started_ || c->destroying_ || !c->enableDelivered_) continue;  // re-queued on enable
      c->started_ = true;
      c->runnable_ = true;
      if (c->callbacks_ & kCallbackStart) Guard(c, "Start", [&] { c->Start(); });
    }
  }
}

void World::ReportException(const Component* component, const char* callback) {
  std::string what;
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  std::string who = component ? TypeNameOf(typeid(*component)) + " on '" + component->name() + "'"
                              : std::string("(no component)");
  Debug::LogError("Exception in " + who + " during " + callback + ": " + what);
}

// ---------------------------------------------------------------- frame

void World::Step(float frameSeconds) {
  if (shutDown_) return;
  if (!(frameSeconds >= 0)) frameSeconds = 0;  // NaN or negative: a still frame
  inFrame_ = true;
  SortServices();

  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = frameSeconds;
  t.deltaTime = std::min(frameSeconds, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += frameSeconds;
  t.time += t.deltaTime;
  t.realtime = options_.realClock ? SteadySeconds() - realClockStart_ : t.realtime + frameSeconds;

  // 1. input
  ForEachService([&](WorldService& s) { s.FrameBegin(*this); });

  // 2. physics: fixed steps for the accumulated scaled time.
  fixedAccumulator_ += t.deltaTime;
  const float frameDelta = t.deltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && steps < options_.maxFixedStepsPerFrame) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    dispatch_->fixedUpdate.Run("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    ForEachService([&](WorldService& s) { s.FixedStep(*this); });
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
  }
  // A slow frame drops the backlog instead of spiralling.
  if (steps == options_.maxFixedStepsPerFrame && fixedAccumulator_ > t.fixedDeltaTime)
    fixedAccumulator_ = 0;

  // 3. start
  RunStartPhase();

  // 4. update: UI events, update callbacks, routines, tweens
  ForEachService([&](WorldService& s) { s.BeforeUpdate(*this); });
  dispatch_->update.Run("Update", [](Component* c) { c->Update(); });
  {
    // Routines started during this pass ran their first step already; they
    // wait for the next frame.
    // Entries are read by index: a step or a condition may start routines,
    // which grows the table, or stop any routine, this one included.
    auto& entries = routines_->entries;
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries[i].handle) continue;
      Component* owner = entries[i].owner.Get();
      if (!owner || owner->destroying_ || !owner->gameObject().IsActiveInTree()) {
        Routines::Finish(entries[i]);
        continue;
      }
      const Routine::Handle h = entries[i].handle;
      const RoutineWait& wait = h.promise().wait;
      bool ready = false;
      switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
          ready = t.frameCount > entries[i].startFrame;
          break;
        case RoutineWait::Kind::ScaledSeconds:
          ready = t.frameCount > entries[i].startFrame && t.time + 1e-6 >= entries[i].wakeTime;
          break;
        case RoutineWait::Kind::RealSeconds:
          ready = t.frameCount > entries[i].startFrame && t.realtime + 1e-6 >= entries[i].wakeTime;
          break;
        case RoutineWait::Kind::Until: {
          const bool alive = Routines::RunStep(h, [&] {
            Guard(owner, "routine condition", [&] { ready = !wait.condition || wait.condition(); });
          });
          if (!alive) ready = false;
          break;
        }
      }
      if (!ready) continue;
      if (!Routines::RunStep(h, [&] { h.resume(); })) continue;  // it ended itself
      if (i >= entries.size()) break;                            // the step shut the World down
      auto& entry = entries[i];
      if (Routines::Failed(h, owner) || h.done()) {
        Routines::Finish(entry);
      } else {
        entry.startFrame = t.frameCount;
        entry.wakeTime = Routines::WakeTime(t, h.promise().wait);
      }
    }
    std::erase_if(entries, [](const Routines::Entry& e) { return !e.handle; });
  }
  ForEachService([&](WorldService& s) { s.AfterUpdate(*this); });

  // 5. late update
  dispatch_->lateUpdate.Run("LateUpdate", [](Component* c) { c->LateUpdate(); });
  ForEachService([&](WorldService& s) { s.AfterLateUpdate(*this); });

  // 6. render
  ForEachService([&](WorldService& s) { s.Render(*this); });

  // 7. end of frame
  RunDestroyQueue();
  if (sceneLoadPending_) {
    inFrame_ = false;
    RunPendingSceneLoad();
    inFrame_ = true;
    RunDestroyQueue();
  }
  ForEachService([&](WorldService& s) { s.EndFrame(*this); });
  inFrame_ = false;
}

void World::StepFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

// ---------------------------------------------------------------- destruction

void World::RunDestroyQueue() {
  CallbackScope scope;
  // Destruction callbacks may ask for more destruction; run until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    for (Object* o : queue) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->destroyed_) DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->destroying_ && !c->gameObject().destroyed_) DestroyComponentNow(*c);
      }
    }
  }
  if (destroyedSomething_) CompactAfterDestruction();
}

static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void World::DestroyNow(GameObject& root) {
  // Disable callbacks, then destruction callbacks, for the whole subtree.
  // They may add children or components to the dying subtree; those go with
  // it, so the subtree is read again until a round finds nothing new. A
  // subtree that keeps growing is cut off after a bounded number of rounds.
  constexpr int kMaxRounds = 16;
  std::vector<GameObject*> subtree;
  std::vector<Component*> fresh;
  for (int round = 0;; ++round) {
    subtree.clear();
    fresh.clear();
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) {
      go->destroyed_ = true;
      for (auto& c : go->components_) {
        if (!c->destroying_) fresh.push_back(c.get());
      }
    }
    if (fresh.empty()) break;
    if (round == kMaxRounds) {
      Debug::LogError("Destroy: '" + root.name() +
                      "' kept making objects while it was destroyed; the last ones are "
                      "destroyed without their callbacks.");
      for (Component* c : fresh) {
        c->destroying_ = true;
        c->runnable_ = false;
        if (c->routineCount_ > 0) StopRoutinesOf(*c);
      }
      break;
    }
    for (Component* c : fresh) {
      c->destroying_ = true;
      SyncEnabled(*c);
    }
    for (Component* c : fresh) {
      if (c->routineCount_ > 0) StopRoutinesOf(*c);
      if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  for (GameObject* go : subtree) go->destructionDone_ = true;
  if (Transform* parent = root.transform().parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &root.transform()));
    root.transform().parent_ = nullptr;
  }
  destroyedSomething_ = true;
}

void World::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  SyncEnabled(c);
  if (c.routineCount_ > 0) StopRoutinesOf(c);
  if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  destroyedSomething_ = true;
}

void World::CompactAfterDestruction() {
  destroyedSomething_ = false;
  dispatch_->fixedUpdate.Compact();
  dispatch_->update.Compact();
  dispatch_->lateUpdate.Compact();
  std::erase_if(startQueue_, [](Component* c) { return c->destroying_; });
  std::erase_if(changedTransforms_, [](Transform* t) { return t->destroying_; });
  std::erase_if(batch_, [](Component* c) { return c->destroying_; });
  // Free components destroyed alone, then whole objects.
  for (auto& o : objects_) {
    if (!o || o->destroyed_) continue;
    auto& comps = o->components_;
    size_t before = comps.size();
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    componentCount_ -= before - comps.size();
  }
  // A child moved out of a dying subtree during its callbacks went with the
  // subtree; its new parent must not keep it.
  for (auto& o : objects_) {
    if (!o || !o->destroyed_) continue;
    Transform* parent = o->transform().parent_;
    if (parent && !parent->gameObject().destroyed_) {
      std::erase(parent->children_, &o->transform());
      o->transform().parent_ = nullptr;
    }
  }
  for (auto& o : objects_) {
    if (o && o->destroyed_) {
      componentCount_ -= o->components_.size();
      o.reset();
    }
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

// ---------------------------------------------------------------- scenes

void World::LoadFirstScene(const std::function<void(World&)>& build) {
  BeginActivationBatch();
  try {
    build(*this);
  } catch (...) {
    EndActivationBatch();
    throw;
  }
  EndActivationBatch();
}

void World::LoadScene(std::string name, std::function<void(World&)> build) {
  if (shuttingDown_) return;
  if (inFrame_ || CallbackScope::Inside()) {
    if (!inFrame_) CallbackScope::waitingLoad_ = this;
    sceneLoadPending_ = true;
    pendingSceneName_ = std::move(name);
    pendingSceneBuild_ = std::move(build);
    return;
  }
  DoLoadScene(name, build);
}

void World::CallbackScope::RunWaitingLoad() noexcept {
  if (World* world = std::exchange(waitingLoad_, nullptr)) world->RunPendingSceneLoad();
}

// Runs a load that waited (see LoadScene) once nothing walks components any
// more: at the end of the frame, or when the outermost callback returns.
void World::RunPendingSceneLoad() noexcept {
  if (inFrame_ || CallbackScope::Inside() || shuttingDown_ || !sceneLoadPending_) return;
  sceneLoadPending_ = false;
  auto name = std::move(pendingSceneName_);
  auto build = std::move(pendingSceneBuild_);
  try {
    DoLoadScene(name, build);
  } catch (...) {
    ReportException(nullptr, ("loading scene '" + name + "'").c_str());
  }
}

void World::DoLoadScene(const std::string& name, const std::function<void(World&)>& build) {
  // The load itself runs callbacks; a load asked for by one of them follows
  // this one.
  CallbackScope scope;
  for (auto& o : objects_) {
    if (o && !o->destroyed_ && !o->transform().parent() && o->sceneIndex_ != 0) Destroy(*o);
  }
  RunDestroyQueue();
  Scene previous = activeScene();
  scenes_.push_back({name, static_cast<int>(scenes_.size())});
  activeScene_ = static_cast<int>(scenes_.size()) - 1;
  Scene next = activeScene();
  auto handlers = sceneChanged_;  // a handler may remove itself
  for (auto& [owner, handler] : handlers) {
    try {
      handler(previous, next);
    } catch (...) {
      ReportException(nullptr, "activeSceneChanged");
    }
  }
  if (build) LoadFirstScene(build);
}

void World::AddActiveSceneChanged(const void* owner, SceneChangedHandler handler) {
  sceneChanged_.emplace_back(owner, std::move(handler));
}

void World::RemoveActiveSceneChanged(const void* owner) {
  std::erase_if(sceneChanged_, [&](const auto& p) { return p.first == owner; });
}

// ---------------------------------------------------------------- quit

void World::Shutdown() {
  if (shutDown_ || shuttingDown_) return;
  shuttingDown_ = true;
  std::vector<Component*> all;
  for (auto& o : objects_) {
    if (!o || o->destroyed_) continue;
    for (auto& c : o->components_) {
      if (c->awoken_ && !c->destroying_) all.push_back(c.get());
    }
  }
  std::stable_sort(all.begin(), all.end(), ExecutesBefore);
  for (Component* c : all) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });

  // Tear down dependants before what they depend on: reverse execution order,
  // so actors go before their managers and the managers before the core.
  auto snapshot = all;
  std::reverse(snapshot.begin(), snapshot.end());
  for (Component* c : snapshot) {
    c->destroying_ = true;
    SyncEnabled(*c);
  }
  for (Component* c : snapshot) {
    if (c->routineCount_ > 0) StopRoutinesOf(*c);
    Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (auto& o : objects_) {
    if (o) {
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroying_ = true;
    }
  }
  destroyQueue_.clear();
  for (auto& e : routines_->entries) Routines::Finish(e);
  routines_->entries.clear();
  CompactAfterDestruction();
  SortServices();
  ForEachService([&](WorldService& s) { s.Quit(*this); });
  shutDown_ = true;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner.destroying_ || !owner.gameObject().IsActiveInTree()) {
    Debug::LogWarning("StartRoutine: '" + owner.name() +
                      "' is inactive or destroyed, so the routine was not started.");
    h.destroy();
    return {};
  }
  const uint64_t id = routines_->nextId++;
  owner.routineCount_++;
  // Listed before its first step, so that the step can stop it (or its
  // owner's routines) like any running routine; read back by index after.
  auto& entries = routines_->entries;
  const size_t index = entries.size();
  entries.push_back({id, Ref<Component>(owner), h, time_.frameCount, 0});
  if (!Routines::RunStep(h, [&] { h.resume(); })) return {id};  // it ended itself
  if (index >= entries.size()) return {id};                     // the World shut down
  Routines::Entry& entry = entries[index];
  const bool failed = Routines::Failed(h, &owner);
  if (failed || h.done()) {
    Routines::Finish(entry);
    return failed ? RoutineHandle{} : RoutineHandle{id};
  }
  entry.wakeTime = Routines::WakeTime(time_, h.promise().wait);
  return {id};
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& e : routines_->entries) {
    if (e.id == handle.id && e.handle) Routines::Finish(e);
  }
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines_->entries) {
    if (e.handle && e.owner.Get() == &owner) Routines::Finish(e);
  }
}

// ---------------------------------------------------------------- services

WorldService& World::AddService(std::unique_ptr<WorldService> service) {
  services_.push_back(std::move(service));
  servicesSorted_ = false;
  return *services_.back();
}

void World::SortServices() {
  if (servicesSorted_) return;
  std::stable_sort(services_.begin(), services_.end(), [](const auto& a, const auto& b) {
    return a->ServiceOrder() < b->ServiceOrder();
  });
  servicesSorted_ = true;
}

template <class Hook>
void World::ForEachService(Hook hook) {
  for (size_t i = 0; i < services_.size(); ++i) {
    try {
      hook(*services_[i]);
    } catch (...) {
      const WorldService& service = *services_[i];
      ReportException(nullptr, TypeNameOf(typeid(service)).c_str());
    }
  }
}

void World::QueueChangedTransform(Transform& t) {
  changedTransforms_.push_back(&t);
}

std::vector<Transform*> World::TakeChangedTransforms() {
  std::vector<Transform*> out;
  TakeChangedTransforms(out);
  return out;
}

void World::TakeChangedTransforms(std::vector<Transform*>& into) {
  into.clear();
  into.swap(changedTransforms_);
  for (Transform* t : into) t->queued_ = false;
}

}  // namespace Platform
