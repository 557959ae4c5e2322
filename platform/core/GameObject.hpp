#pragma once
// GameObject: a named thing in a scene, with a tag, a layer, an active flag, a
// Transform (always its first component) and more components.
//
// Made by World::CreateGameObject or World::Spawn, owned by the World,
// destroyed (with its children) at the end of the frame after
// World::Destroy. Components on an object that is not active in the hierarchy
// wait for their creation callback until it first becomes active.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace Platform {

class World;
struct Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(const std::string& tag) const { return tag_ == tag; }
  // Creation order among the World's objects and components.
  uint64_t creationSequence() const { return sequence_; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInTree() const { return activeInTree_; }
  // Runs enable / disable callbacks (and creation callbacks of components
  // that never ran) across the subtree whose hierarchy activity changes.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  // The scene of the object's root.
  const Scene& scene() const;

  // Adds a component. On an object active in the hierarchy its creation and
  // enable callbacks run now (or at the end of the current scene load or
  // spawning, all creation callbacks first, in execution order).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  template <class T>
  T* Get() const;
  template <class T>
  std::vector<T*> GetAll() const;
  // This object, then its parents.
  template <class T>
  T* FindInParents() const;
  // This object, then its children depth first.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  GameObject(World& world, std::string name);

  void AttachComponent(std::unique_ptr<Component> c, int order, uint32_t callbacks);
  // Recomputes IsActiveInTree() for this subtree after a change above it and
  // queues the components for the enclosing activation batch, which delivers
  // their callbacks; every caller opens one.
  void RefreshActive();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  World* world_;
  std::string name_;
  // The default tag is kept as it stands: level files and templates leave it so.
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInTree_ = true;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  bool destructionDone_ = false;  // its destruction callbacks have all run
  int sceneIndex_ = 0;            // meaningful on roots
  uint64_t sequence_ = 0;         // creation order; World keeps objects sorted by it
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component class");
  auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  T& ref = *owned;
  AttachComponent(std::move(owned), T::executionOrder.Order, T::template CallbacksOf<T>());
  return ref;
}

template <class T>
T* GameObject::Get() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetAll() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::FindInParents() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (auto* c = t->gameObject().template Get<T>()) return c;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInTree_) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
  }
  for (Transform* child : transform_->children()) {
    child->gameObject().CollectInChildren(out, includeInactive);
  }
}

template <class T>
T* GameObject::FindInChildren(bool includeInactive) const {
  auto all = FindAllInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T>
std::vector<T*> GameObject::FindAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* Component::Get() const {
  return gameObject_->Get<T>();
}

}  // namespace Platform
