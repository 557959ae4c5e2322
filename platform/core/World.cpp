/*
 * Drives a run of the game: makes objects, advances them frame by frame, swaps scenes and tears it
 * all down. Work that would pull objects out from under running code is queued: Destroy and
 * LoadScene leave requests that Step carries out after rendering, and a load requested by a
 * callback outside a frame waits for the outermost CallbackScope. Templates build inside an
 * activation batch, so a failed build can be taken back before its callbacks run. Shutdown ends
 * the objects first and the services last, and the destructor relies on it.
 */
#include "platform/core/World.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/WorldParts.hpp"

namespace Platform {
namespace {

// Each World remembers the one it replaced and puts it back when it ends, so nested Worlds form a
// stack and must be destroyed in reverse order of making.
World* g_current = nullptr;

// The clock's epoch is arbitrary, so only the difference between two readings means anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---------------------------------------------------------------- life

World::World(WorldOptions options)
    : options_(options), random_(options.randomSeed), parts_(std::make_unique<Parts>()) {
  previous_ = g_current;
  g_current = this;
  // The scene names are kept as they stand: the game's managers and logs know them.
  scenes_.push_back({"Permanent", 0});
  // A scene's number is its index in scenes_. activeScene_ starts at 1, so objects made before the
  // first load belong here.
  scenes_.push_back({"Main", 1});
  parts_->realClockStart = SteadySeconds();
}

World::~World() {
  // Runs while g_current still points here, so quit and destroy callbacks can use
  // World::Current().
  Shutdown();
  // A scope that is still open would otherwise start the waiting load on a freed World when it
  // ends.
  if (CallbackScope::waitingLoad_ == this) CallbackScope::waitingLoad_ = nullptr;
  // The lookup holds plain pointers into services_, so it goes first.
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
  // Objects are appended with rising numbers, which keeps objects_ sorted by sequence.
  // CompactAfterDestruction's binary search depends on that order.
  go.sequence_ = parts_->nextSequence++;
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
  // Checked before the batch opens, so this throw leaves the batch depth untouched.
  if (!recipe) {
    throw std::invalid_argument(
        "Spawn: the template is empty. Assign a template before spawning it.");
  }
  BeginActivationBatch();
  // New objects go to the end of objects_, so everything from this index on belongs to the recipe.
  const size_t firstNew = objects_.size();
  GameObject* root = nullptr;
  try {
    root = &recipe.recipe_->build(*this);
    root->SetName(recipe.name() + "(Clone)");
    if (parent) root->transform().SetParent(parent, false);
    // Set after the parent, so that the given world pose is the one that stands.
    if (position && rotation) root->transform().SetPositionAndRotation(*position, *rotation);
  } catch (...) {
    // Must come before the batch ends, or EndActivationBatch would wake the half-built objects.
    DiscardUnborn(firstNew);
    EndActivationBatch();
    throw;
  }
  // Inside an outer batch this only lowers the depth, and the new object is returned before its
  // Awake has run.
  EndActivationBatch();
  return *root;
}

// Takes back what a failed recipe built: the objects made since `first`.
// Their callbacks wait for the batch that is still open, so none has run;
// they are unlinked and freed without any.
void World::DiscardUnborn(size_t first) {
  if (first >= objects_.size()) return;
  // Holds objects and components alike, because the destroy queue mixes both.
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
  // Links can cross the boundary in either direction, so the older objects are checked too. A
  // parent and child that are both new need no unlinking, since they are freed together.
  for (auto& owned : objects_) {
    GameObject* o = owned.get();
    Transform* parent = o ? o->transform().parent_ : nullptr;
    // A new object under an older one, or an older one moved under a new one.
    if (!parent || isUnborn(&parent->gameObject()) == isUnborn(o)) continue;
    std::erase(parent->children_, &o->transform());
    o->transform().parent_ = nullptr;
    // The older object survives as a root, so the pose and activity it took from the lost parent
    // must be worked out again.
    if (!isUnborn(o)) {
      o->transform().MarkDirty();
      o->RefreshActive();
    }
  }
  // These queues hold plain pointers, so they are purged before the objects are freed below.
  std::erase_if(parts_->batch, isUnborn);
  std::erase_if(parts_->startQueue, isUnborn);
  std::erase_if(parts_->destroyQueue, isUnborn);
  std::erase_if(parts_->changedTransforms, isUnborn);
  for (size_t i = first; i < objects_.size(); ++i) {
    componentCount_ -= objects_[i]->components_.size();
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(first), objects_.end());
}

void World::Destroy(GameObject& object) {
  // The flag keeps a second request from queueing the object twice. Nothing is torn down until
  // RunDestroyQueue runs, so Find still returns the object until then.
  if (object.destroyRequested_ || object.destroyed_) return;
  object.destroyRequested_ = true;
  parts_->destroyQueue.push_back(&object);
}

void World::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component)) {
    Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy '" +
                    component.gameObject().name() + "' instead.");
    return;
  }
  if (component.destroyRequested_ || component.destroying_) return;
  component.destroyRequested_ = true;
  parts_->destroyQueue.push_back(&component);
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
  // Marking the root is enough: DoLoadScene looks only at objects without a parent, and children
  // share their root's fate.
  root.sceneIndex_ = 0;
}

std::vector<GameObject*> World::AllGameObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (o && !o->destroyed_) out.push_back(o.get());
  }
  return out;
}

// With duplicate names the object created first wins. Inactive objects are not found.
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

// ---------------------------------------------------------------- frame

void World::Step(float frameSeconds) {
  if (shutDown_) return;
  if (!(frameSeconds >= 0)) frameSeconds = 0;  // NaN or negative: a still frame
  inFrame_ = true;
  // Sorted once per frame, before any hook. A service added during the frame stays last in line
  // until the next Step.
  SortServices();

  TimeState& t = time_;
  t.frameCount++;
  t.unscaledDeltaTime = frameSeconds;
  // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a scale of 0.5 gives
  // a deltaTime of 0.05, while unscaledTime still advances by 0.5.
  t.deltaTime = std::min(frameSeconds, t.maximumDeltaTime) * t.timeScale;
  t.unscaledTime += frameSeconds;
  t.time += t.deltaTime;
  t.realtime =
      options_.realClock ? SteadySeconds() - parts_->realClockStart : t.realtime + frameSeconds;

  // 1. input
  ForEachService([&](WorldService& s) { s.FrameBegin(*this); });

  // 2. physics: fixed steps for the accumulated scaled time.
  parts_->fixedAccumulator += t.deltaTime;
  const float frameDelta = t.deltaTime;
  int steps = 0;
  // With a fixed step of 0.02, an accumulated 0.05 runs two steps and carries 0.01 over. The small
  // tolerance lets a sum that rounding left just short of a step still count.
  while (parts_->fixedAccumulator + 1e-7 >= t.fixedDeltaTime &&
         steps < options_.maxFixedStepsPerFrame) {
    parts_->fixedAccumulator -= t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    // Code running in a fixed step reads the fixed length as deltaTime; the frame's own value is
    // put back after each step.
    t.deltaTime = t.fixedDeltaTime;
    parts_->dispatch.fixedUpdate.Run("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    ForEachService([&](WorldService& s) { s.FixedStep(*this); });
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
  }
  // A slow frame drops the backlog instead of spiralling.
  if (steps == options_.maxFixedStepsPerFrame && parts_->fixedAccumulator > t.fixedDeltaTime)
    parts_->fixedAccumulator = 0;

  // 3. start
  RunStartPhase();

  // 4. update: UI events, update callbacks, routines, tweens
  ForEachService([&](WorldService& s) { s.BeforeUpdate(*this); });
  parts_->dispatch.update.Run("Update", [](Component* c) { c->Update(); });
  {
    // Routines started during this pass ran their first step already; they
    // wait for the next frame.
    // Entries are read by index: a step or a condition may start routines,
    // which grows the table, or stop any routine, this one included.
    auto& entries = parts_->routines.entries;
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries[i].handle) continue;
      Component* owner = entries[i].owner.Get();
      // An owner that is switched off ends its routine for good; it is not paused.
      if (!owner || owner->destroying_ || !owner->gameObject().IsActiveInTree()) {
        Routines::Finish(entries[i]);
        continue;
      }
      // The handle is copied and the wait lives in the coroutine's promise, so both stay usable
      // when the table grows and moves.
      const Routine::Handle h = entries[i].handle;
      const RoutineWait& wait = h.promise().wait;
      bool ready = false;
      switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
          // A routine started or stepped in frame 7 continues in frame 8 at the earliest.
          ready = t.frameCount > entries[i].startFrame;
          break;
        case RoutineWait::Kind::ScaledSeconds:
          ready = t.frameCount > entries[i].startFrame && t.time + 1e-6 >= entries[i].wakeTime;
          break;
        case RoutineWait::Kind::RealSeconds:
          ready = t.frameCount > entries[i].startFrame && t.realtime + 1e-6 >= entries[i].wakeTime;
          break;
        case RoutineWait::Kind::Until: {
          // The condition may stop its own routine, after which the wait must not be read again. A
          // condition that throws is logged, leaves ready false and is asked again next frame.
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
    // Finished entries keep their place until the pass is over, because removing one earlier would
    // shift the indices in use.
    std::erase_if(entries, [](const Routines::Entry& e) { return !e.handle; });
  }
  ForEachService([&](WorldService& s) { s.AfterUpdate(*this); });

  // 5. late update
  parts_->dispatch.lateUpdate.Run("LateUpdate", [](Component* c) { c->LateUpdate(); });
  ForEachService([&](WorldService& s) { s.AfterLateUpdate(*this); });

  // 6. render
  ForEachService([&](WorldService& s) { s.Render(*this); });

  // 7. end of frame
  RunDestroyQueue();
  if (parts_->sceneLoadPending) {
    // RunPendingSceneLoad refuses to run while a frame is marked as open.
    inFrame_ = false;
    RunPendingSceneLoad();
    inFrame_ = true;
    // Carries out what the scene handlers or the new scene's callbacks asked to destroy, still
    // within this frame.
    RunDestroyQueue();
  }
  ForEachService([&](WorldService& s) { s.EndFrame(*this); });
  inFrame_ = false;
}

void World::StepFrames(int frames, float frameSeconds) {
  // The frame in which Quit is called is completed; only the following ones are skipped.
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(frameSeconds);
}

// ---------------------------------------------------------------- scenes

void World::LoadFirstScene(const std::function<void(World&)>& build) {
  BeginActivationBatch();
  try {
    build(*this);
  } catch (...) {
    // Unlike a failed Spawn, what was built so far stays and gets its callbacks before the
    // exception reaches the caller.
    EndActivationBatch();
    throw;
  }
  EndActivationBatch();
}

void World::LoadScene(std::string name, std::function<void(World&)> build) {
  if (shuttingDown_) return;
  if (inFrame_ || CallbackScope::Inside()) {
    // In a frame, Step picks the request up itself. Outside one, the closing scope needs to know
    // which World to call.
    if (!inFrame_) CallbackScope::waitingLoad_ = this;
    parts_->sceneLoadPending = true;
    // There is one slot, so a later request replaces an earlier one that is still waiting.
    parts_->pendingSceneName = std::move(name);
    parts_->pendingSceneBuild = std::move(build);
    return;
  }
  DoLoadScene(name, build);
}

void World::CallbackScope::RunWaitingLoad() noexcept {
  // Cleared before the load runs, so that scopes closing inside the load do not start it again.
  if (World* world = std::exchange(waitingLoad_, nullptr)) world->RunPendingSceneLoad();
}

// Runs a load that waited (see LoadScene) once nothing walks components any
// more: at the end of the frame, or when the outermost callback returns.
void World::RunPendingSceneLoad() noexcept {
  if (inFrame_ || CallbackScope::Inside() || shuttingDown_ || !parts_->sceneLoadPending) return;
  // The request is taken out of its slot first, because callbacks of this load may store the next
  // request there.
  parts_->sceneLoadPending = false;
  auto name = std::move(parts_->pendingSceneName);
  auto build = std::move(parts_->pendingSceneBuild);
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
    // Destroy only queues, so objects_ does not change under this loop.
    if (o && !o->destroyed_ && !o->transform().parent() && o->sceneIndex_ != 0) Destroy(*o);
  }
  RunDestroyQueue();
  // Copied, not referenced, because the push_back below may move the scenes.
  Scene previous = activeScene();
  scenes_.push_back({name, static_cast<int>(scenes_.size())});
  // The first load after construction gets index 2. It is set before the handlers and the build
  // run, so objects they make belong to the new scene.
  activeScene_ = static_cast<int>(scenes_.size()) - 1;
  Scene next = activeScene();
  auto handlers = parts_->sceneChanged;  // a handler may remove itself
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
  parts_->sceneChanged.emplace_back(owner, std::move(handler));
}

void World::RemoveActiveSceneChanged(const void* owner) {
  // The owner is only a key and is never dereferenced. All of its handlers go, though a
  // notification already under way still calls its own copy.
  std::erase_if(parts_->sceneChanged, [&](const auto& p) { return p.first == owner; });
}

// ---------------------------------------------------------------- quit

void World::Shutdown() {
  // The second flag stops a quit or destroy callback from entering the teardown again.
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
    // With this set, SyncEnabled delivers OnDisable to each component that is enabled, and this
    // loop finishes before the first OnDestroy.
    c->destroying_ = true;
    SyncEnabled(*c);
  }
  for (Component* c : snapshot) {
    if (c->routineCount_ > 0) StopRoutinesOf(*c);
    Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (auto& o : objects_) {
    if (o) {
      // CompactAfterDestruction finds the objects to free by these sequences. Objects already
      // destroyed are skipped here because DestroyNow recorded them.
      if (!o->destroyed_) parts_->destroyedObjects.push_back(o->sequence_);
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroying_ = true;
    }
  }
  // The queued pointers refer to objects that are about to be freed.
  parts_->destroyQueue.clear();
  for (auto& e : parts_->routines.entries) Routines::Finish(e);
  parts_->routines.entries.clear();
  CompactAfterDestruction();
  SortServices();
  ForEachService([&](WorldService& s) { s.Quit(*this); });
  shutDown_ = true;
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  // From here the World owns the coroutine, so every path must destroy it or list it in the table.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner.destroying_ || !owner.gameObject().IsActiveInTree()) {
    Debug::LogWarning("StartRoutine: '" + owner.name() +
                      "' is inactive or destroyed, so the routine was not started.");
    h.destroy();
    return {};
  }
  const uint64_t id = parts_->routines.nextId++;
  // Teardown searches the routine table only for components whose count is above zero.
  owner.routineCount_++;
  // Listed before its first step, so that the step can stop it (or its
  // owner's routines) like any running routine; read back by index after.
  auto& entries = parts_->routines.entries;
  const size_t index = entries.size();
  entries.push_back({id, Ref<Component>(owner), h, time_.frameCount, 0});
  if (!Routines::RunStep(h, [&] { h.resume(); })) return {id};  // it ended itself
  if (index >= entries.size()) return {id};                     // the World shut down
  Routines::Entry& entry = entries[index];
  const bool failed = Routines::Failed(h, &owner);
  if (failed || h.done()) {
    Routines::Finish(entry);
    // A routine that failed in its first step gives an empty handle; one that simply finished
    // still gives its id.
    return failed ? RoutineHandle{} : RoutineHandle{id};
  }
  entry.wakeTime = Routines::WakeTime(time_, h.promise().wait);
  return {id};
}

void World::StopRoutine(RoutineHandle handle) {
  for (auto& e : parts_->routines.entries) {
    // The entry is finished but not removed, since Step or StartRoutine may be holding an index
    // into the table.
    if (e.id == handle.id && e.handle) Routines::Finish(e);
  }
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& e : parts_->routines.entries) {
    if (e.handle && e.owner.Get() == &owner) Routines::Finish(e);
  }
}

// ---------------------------------------------------------------- services

WorldService& World::AddService(std::unique_ptr<WorldService> service) {
  services_.push_back(std::move(service));
  // Only marked here: sorting at once could reorder the list while ForEachService walks it.
  parts_->servicesSorted = false;
  return *services_.back();
}

void World::SortServices() {
  if (parts_->servicesSorted) return;
  // A stable sort keeps services of equal order in the order they were added.
  std::stable_sort(services_.begin(), services_.end(), [](const auto& a, const auto& b) {
    return a->ServiceOrder() < b->ServiceOrder();
  });
  parts_->servicesSorted = true;
}

template <class Hook>
void World::ForEachService(Hook hook) {
  // Walked by index because a hook may add a service, which can move the list; the newcomer then
  // gets this same hook.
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
  parts_->changedTransforms.push_back(&t);
}

std::vector<Transform*> World::TakeChangedTransforms() {
  std::vector<Transform*> out;
  TakeChangedTransforms(out);
  return out;
}

void World::TakeChangedTransforms(std::vector<Transform*>& into) {
  into.clear();
  into.swap(parts_->changedTransforms);
  // Clearing the flag marks the transform as no longer queued, so that its next change can be
  // reported.
  for (Transform* t : into) t->queued_ = false;
}

}  // namespace Platform
