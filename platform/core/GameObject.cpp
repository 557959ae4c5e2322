#include "platform/core/GameObject.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/core/WorldParts.hpp"

namespace Platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go first, in reverse order, the Transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("GameObject.SetLayer: layer " + std::to_string(layer) + " of '" + name_ +
                    "' is outside 0..31; layer left unchanged.");
    return;
  }
  layer_ = layer;
}

const Scene& GameObject::scene() const {
  const GameObject& root = transform_->parent() ? transform_->root().gameObject() : *this;
  return world_->scenes_[static_cast<size_t>(root.sceneIndex_)];
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, int order, uint32_t callbacks) {
  Component& ref = *c;
  ref.gameObject_ = this;
  ref.order_ = order;
  ref.callbacks_ = callbacks;
  ref.objectActive_ = activeInTree_;
  components_.push_back(std::move(c));
  if (auto* t = dynamic_cast<Transform*>(&ref)) transform_ = t;
  world_->OnComponentAttached(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->BeginActivationBatch();
  RefreshActive();
  world_->EndActivationBatch();
}

void GameObject::RefreshActive() {
  const Transform* parent = transform_->parent();
  bool now = activeSelf_ && (!parent || parent->gameObject().activeInTree_);
  if (now == activeInTree_) return;
  activeInTree_ = now;
  // Only the new state is written here, down the whole subtree; the callbacks
  // run at the end of the activation batch around every caller, all of them
  // in execution order (creation callbacks first, on first activation). So no
  // callback runs while the tree is walked, and whatever a callback does to
  // the tree (new children, a child moved away) cannot make the walk skip or
  // revisit an object: each component gets the callback its state asks for
  // when its turn comes, once. Routines end here, at once, so switching an
  // object off and on again before the next routine pass still ends them.
  for (auto& owned : components_) {
    Component* c = owned.get();
    c->objectActive_ = now;
    world_->parts_->batch.push_back(c);
    if (!now && c->routineCount_ > 0) world_->StopRoutinesOf(*c);
  }
  for (Transform* child : transform_->children()) child->gameObject().RefreshActive();
}

}  // namespace Platform
