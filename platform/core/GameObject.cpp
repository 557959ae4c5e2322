#include "platform/core/GameObject.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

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
  // Parent first on the way down: a parent's components are disabled
  // before its children's, and enabled before them. A callback may add
  // components to this object: they start from the new state when attached,
  // and indexing keeps the walk valid while the vector grows.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i].get();
    c->objectActive_ = now;
    if (now && !c->awoken_) {
      world_->batch_.push_back(c);
    } else {
      World::SyncEnabled(*c);
    }
    if (!now && c->routineCount_ > 0) world_->StopRoutinesOf(*c);
  }
  for (Transform* child : transform_->children()) child->gameObject().RefreshActive();
}

}  // namespace Platform
