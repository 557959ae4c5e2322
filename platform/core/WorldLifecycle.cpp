#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Log.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/WorldParts.hpp"

namespace Platform {

// ---------------------------------------------------------------- lifecycle

void World::OnComponentAttached(Component& c) {
  c.sequence_ = parts_->nextSequence++;
  ++componentCount_;
  if (!c.gameObject().IsActiveInTree()) return;  // waits for first activation
  if (batchDepth_ > 0) {
    parts_->batch.push_back(&c);
  } else {
    AwakeComponent(c);
    SyncEnabled(c);
  }
}

void World::EndActivationBatch() {
  if (--batchDepth_ > 0 || parts_->batch.empty()) return;
  std::vector<Component*> list;
  list.swap(parts_->batch);
  ActivateBatch(list);
  // Hand the storage back, so switching pooled objects on and off does not
  // allocate every time; a callback may have started a new batch meanwhile.
  if (parts_->batch.empty()) {
    list.clear();
    parts_->batch.swap(list);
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
  if (c.callbacks_ & kCallbackFixedUpdate) parts_->dispatch.fixedUpdate.Add(&c);
  if (c.callbacks_ & kCallbackUpdate) parts_->dispatch.update.Add(&c);
  if (c.callbacks_ & kCallbackLateUpdate) parts_->dispatch.lateUpdate.Add(&c);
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
        c.world().parts_->startQueue.push_back(&c);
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
  while (!parts_->startQueue.empty()) {
    std::vector<Component*> queue;
    queue.swap(parts_->startQueue);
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
  // Kept as it stands: tests and log readers match this line.
  Debug::LogError("Exception in " + who + " during " + callback + ": " + what);
}

// ---------------------------------------------------------------- destruction

void World::RunDestroyQueue() {
  CallbackScope scope;
  // Destruction callbacks may ask for more destruction; run until quiet.
  while (!parts_->destroyQueue.empty()) {
    std::vector<Object*> queue;
    queue.swap(parts_->destroyQueue);
    for (Object* o : queue) {
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (!go->destroyed_) DestroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->destroying_ && !c->gameObject().destroyed_) DestroyComponentNow(*c);
      }
    }
  }
  if (parts_->destroyedSomething) CompactAfterDestruction();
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
      if (!go->destroyed_) parts_->destroyedObjects.push_back(go->sequence_);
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
  parts_->destroyedSomething = true;
}

void World::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  SyncEnabled(c);
  if (c.routineCount_ > 0) StopRoutinesOf(c);
  if (c.awoken_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
  parts_->trimmedObjects.push_back(c.gameObject().sequence_);
  parts_->destroyedSomething = true;
}

// The slots in objects_ (sorted by creation sequence) of the objects with
// these sequences, ascending and once each; sequences of objects already
// freed find no slot and are skipped.
static void SlotsOf(std::vector<uint64_t>& sequences,
                    const std::vector<std::unique_ptr<GameObject>>& objects,
                    std::vector<size_t>& slots) {
  slots.clear();
  std::sort(sequences.begin(), sequences.end());
  sequences.erase(std::unique(sequences.begin(), sequences.end()), sequences.end());
  auto first = objects.begin();
  for (uint64_t sequence : sequences) {
    first = std::lower_bound(
        first, objects.end(), sequence,
        [](const std::unique_ptr<GameObject>& o, uint64_t s) { return o->creationSequence() < s; });
    if (first == objects.end()) break;
    if ((*first)->creationSequence() == sequence)
      slots.push_back(static_cast<size_t>(first - objects.begin()));
  }
  sequences.clear();
}

// Frees what this frame destroyed. It reads only the objects the
// destruction touched (found by sequence), in creation order as a full walk
// would, and one pass over the pointers drops the freed slots.
void World::CompactAfterDestruction() {
  Parts& parts = *parts_;
  parts.destroyedSomething = false;
  parts.dispatch.fixedUpdate.Compact();
  parts.dispatch.update.Compact();
  parts.dispatch.lateUpdate.Compact();
  std::erase_if(parts.startQueue, [](Component* c) { return c->destroying_; });
  std::erase_if(parts.changedTransforms, [](Transform* t) { return t->destroying_; });
  std::erase_if(parts.batch, [](Component* c) { return c->destroying_; });
  std::vector<size_t>& slots = parts.slotScratch;
  // Free components destroyed alone, then whole objects.
  SlotsOf(parts.trimmedObjects, objects_, slots);
  for (size_t slot : slots) {
    GameObject& o = *objects_[slot];
    if (o.destroyed_) continue;
    auto& comps = o.components_;
    size_t before = comps.size();
    std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    componentCount_ -= before - comps.size();
  }
  SlotsOf(parts.destroyedObjects, objects_, slots);
  if (slots.empty()) return;
  // A child moved out of a dying subtree during its callbacks went with the
  // subtree; its new parent must not keep it.
  for (size_t slot : slots) {
    GameObject& o = *objects_[slot];
    Transform* parent = o.transform().parent_;
    if (parent && !parent->gameObject().destroyed_) {
      std::erase(parent->children_, &o.transform());
      o.transform().parent_ = nullptr;
    }
  }
  for (size_t slot : slots) {
    componentCount_ -= objects_[slot]->components_.size();
    objects_[slot].reset();
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

}  // namespace Platform
