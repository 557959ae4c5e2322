#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/WorldParts.hpp"

namespace Platform {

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

}  // namespace Platform
