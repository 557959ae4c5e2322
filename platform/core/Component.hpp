#pragma once
// Component: a piece of behaviour on one GameObject.
//
// The World calls a component's lifecycle callbacks at fixed points of the
// frame (see World.hpp for the order). A component class orders itself among
// the others with a class-level execution order:
//
//   static constexpr Platform::ExecutionOrder executionOrder{-100};
//
// A class that declares none inherits its base's value by ordinary name
// lookup; Component's is 0. Lower values run earlier for every callback kind;
// equal values run in creation order.
//
// Per-frame dispatch only visits components whose class overrides the
// callback: when a component is added, AddComponent<T> asks
// T::CallbacksOf<T>() which callbacks the class really has. A class that
// routes callbacks through its own hooks (the framework's executor) provides
// its own CallbacksOf.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/ComponentArena.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace Platform {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

struct ExecutionOrder {
  const int Order;
  constexpr explicit ExecutionOrder(int order) : Order(order) {}
};

// Callback kinds that the World dispatches to lists of components.
enum CallbackBits : uint32_t {
  kCallbackStart = 1u << 0,
  kCallbackUpdate = 1u << 1,
  kCallbackFixedUpdate = 1u << 2,
  kCallbackLateUpdate = 1u << 3,
  kCallbackTrigger = 1u << 4,    // any of the trigger messages
  kCallbackCollision = 1u << 5,  // collision begin
};

class Component : public Object {
 public:
  static constexpr ExecutionOrder executionOrder{0};

  ~Component() override;

  // Components of one class live side by side (see ComponentArena.hpp).
  static void* operator new(std::size_t bytes) { return ComponentArena::Allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept {
    ComponentArena::Free(p, bytes);
  }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  // Behaviours can be switched off; a disabled component gets no per-frame
  // callbacks and no contact messages, and its disable/enable callbacks run
  // on the switch.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool HasTag(const std::string& tag) const;

  int executionOrderValue() const { return order_; }
  // CallbackBits of the callbacks this component's class overrides.
  uint32_t callbackMask() const { return callbacks_; }
  uint64_t creationSequence() const { return sequence_; }

  template <class T>
  T* Get() const;

  // Routines: the first step runs at once. A routine ends with its owner
  // (destroyed or its object deactivated).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines();

  // Which dispatched callbacks class T really overrides.
  template <class T>
  static constexpr uint32_t CallbacksOf();

  // Lifecycle callbacks, called by the World. Public so that a class may take
  // one itself and so the World can call them; game code does not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Contact messages from the physics step (delivered after the step).
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerContinue(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}
  virtual void OnCollisionBegin(const Collision&) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend struct DispatchList;

  GameObject* gameObject_ = nullptr;
  int order_ = 0;
  uint32_t callbacks_ = 0;
  uint64_t sequence_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;           // creation callback has run
  bool enableDelivered_ = false;  // last delivered enable/disable state
  bool started_ = false;
  bool inStartQueue_ = false;
  bool destroyRequested_ = false;
  bool destroying_ = false;    // disable/destroy callbacks under way
  bool runnable_ = false;      // started, enabled, active: gets per-frame callbacks
  bool objectActive_ = false;  // whether the game object is active in the tree, mirrored here
  int routineCount_ = 0;
};

template <class T>
constexpr uint32_t Component::CallbacksOf() {
  using Base = Component;
  uint32_t bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Base::*)()>) bits |= kCallbackStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Base::*)()>) bits |= kCallbackUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>)
    bits |= kCallbackFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>)
    bits |= kCallbackLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), void (Base::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerContinue), void (Base::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerEnd), void (Base::*)(Collider&)>)
    bits |= kCallbackTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionBegin), void (Base::*)(const Collision&)>)
    bits |= kCallbackCollision;
  return bits;
}

}  // namespace Platform
