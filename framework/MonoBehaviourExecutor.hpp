#pragma once
// MonoBehaviourExecutor: the one component base of every manager and actor.
// Each platform callback is split into two overridable steps: an internal
// step (`_Awake`, `_Update`, ...) that belongs to the framework's own bases
// (Manager, Actor) and a hook (`MB_Awake`, `MB_Update`, ...) that belongs to
// the game classes:
//
//   creation   _Awake(); MB_Awake() only if _Awake returned true
//   enable     _OnEnable(); MB_OnEnable()        disable  _OnDisable(); MB_OnDisable()
//   start      _Start(); MB_Start()              destroy  _OnDestroy(); MB_OnDestroy()
//   update     _Update(); MB_Update()            fixed    _FixedUpdate(); MB_FixedUpdate()
//   late       _LateUpdate(); MB_LateUpdate()
//   quit       m_ShuttingDown = true; _OnApplicationQuit(); MB_OnApplicationQuit()
//
// A class may take a platform callback itself (the camera manager takes
// Start and Update, the joystick Start): it overrides Start() / Update() and
// so replaces both steps for its objects.
//
// Per-frame dispatch only visits classes that have something to run: the
// World asks CallbacksOf<T>() when a component is added, and a class that
// overrides none of `_Update`, `MB_Update` or `Update` is never called for
// updates (likewise start, fixed and late update).
//
// Listen(status) is the one switch through which a component subscribes to
// and unsubscribes from event buses; after the quit callback it does nothing,
// so shutdown delivers no MB_Listen(false).
#include <cstdint>
#include <type_traits>
#include <vector>

#include "framework/ExecutionOrder.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace Vantorel::ManagerFramework {

class MonoBehaviourExecutor : public Platform::Component {
 public:
  MonoBehaviourExecutor() = default;
  ~MonoBehaviourExecutor() override;

  // Set once, at application quit; from then on Listen does nothing.
  bool m_ShuttingDown = false;

  void Listen(bool status);

  // Platform callbacks, split into the two steps above.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  template <class T>
  static constexpr uint32_t CallbacksOf();

  // Bus bookkeeping, used by Manager. A bus that holds a handler aimed at
  // this component is remembered, so that when the component's memory goes
  // its handlers leave the bus: a handler is never called on freed memory,
  // even when its owner was destroyed without MB_Listen(false) (at quit, or
  // after its own manager went away).
  void _TrackBus(MonoBehaviourExecutor& bus);
  virtual void _ForgetTarget(const MonoBehaviourExecutor& target);

 protected:
  // Hooks for game classes; empty here.
  virtual void MB_Listen(bool status);
  virtual void MB_Awake() {}
  virtual void MB_FixedUpdate() {}
  virtual void MB_LateUpdate() {}
  virtual void MB_OnApplicationQuit() {}
  virtual void MB_OnDestroy() {}
  virtual void MB_OnDisable() {}
  virtual void MB_OnEnable() {}
  virtual void MB_Start() {}
  virtual void MB_Update() {}

  // Internal steps for Manager and Actor; `_Awake` returns true here and the
  // others are empty.
  virtual void _Listen(bool status);
  virtual bool _Awake() { return true; }
  virtual void _FixedUpdate() {}
  virtual void _LateUpdate() {}
  virtual void _OnApplicationQuit() {}
  virtual void _OnDestroy() {}
  virtual void _OnDisable() {}
  virtual void _OnEnable() {}
  virtual void _Start() {}
  virtual void _Update() {}

 private:
  // Buses (managers) holding handlers of this component; see _TrackBus.
  std::vector<Platform::Ref<MonoBehaviourExecutor>> buses_;
};

// True when T (or a class between T and the executor) replaces the executor's
// version of a member. A redeclaration that is protected or private in T is
// not accessible from here, which also means T redeclared it.
#define VANTOREL_EXECUTOR_OVERRIDES(T, member)                                                \
  ([] {                                                                                       \
    if constexpr (requires { &T::member; }) {                                                 \
      return !std::is_same_v<decltype(&T::member), decltype(&MonoBehaviourExecutor::member)>; \
    } else {                                                                                  \
      return true;                                                                            \
    }                                                                                         \
  }())

template <class T>
constexpr uint32_t MonoBehaviourExecutor::CallbacksOf() {
  // Contact messages are not split into steps: the platform's own test holds.
  uint32_t bits =
      Component::CallbacksOf<T>() & (Platform::kCallbackTrigger | Platform::kCallbackCollision);
  if (VANTOREL_EXECUTOR_OVERRIDES(T, Start) || VANTOREL_EXECUTOR_OVERRIDES(T, _Start) ||
      VANTOREL_EXECUTOR_OVERRIDES(T, MB_Start))
    bits |= Platform::kCallbackStart;
  if (VANTOREL_EXECUTOR_OVERRIDES(T, Update) || VANTOREL_EXECUTOR_OVERRIDES(T, _Update) ||
      VANTOREL_EXECUTOR_OVERRIDES(T, MB_Update))
    bits |= Platform::kCallbackUpdate;
  if (VANTOREL_EXECUTOR_OVERRIDES(T, FixedUpdate) || VANTOREL_EXECUTOR_OVERRIDES(T, _FixedUpdate) ||
      VANTOREL_EXECUTOR_OVERRIDES(T, MB_FixedUpdate))
    bits |= Platform::kCallbackFixedUpdate;
  if (VANTOREL_EXECUTOR_OVERRIDES(T, LateUpdate) || VANTOREL_EXECUTOR_OVERRIDES(T, _LateUpdate) ||
      VANTOREL_EXECUTOR_OVERRIDES(T, MB_LateUpdate))
    bits |= Platform::kCallbackLateUpdate;
  return bits;
}

#undef VANTOREL_EXECUTOR_OVERRIDES

}  // namespace Vantorel::ManagerFramework
