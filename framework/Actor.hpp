#pragma once
// Actor<TManager>: the base of every game component that belongs to one
// manager. At creation it finds its manager through the CoreManager,
// registers with it and starts listening (its MB_Listen(true) subscribes its
// handlers); from then on it raises events on that manager's bus with Push.
// An actor created where no manager of its class is registered destroys its
// own component silently and skips MB_Awake.
//
// The manager reference is shared by all actors of one manager class for the
// whole run; a later actor resolves it again once the stored manager is gone.
//
// Destroy() stops listening at once and schedules the destruction; the
// destruction step then unregisters, which stops listening again, so a
// self-destroyed actor sees MB_Listen(false) twice (unsubscribing twice is
// harmless).
#include <string>
#include <string_view>
#include <utility>

#include "framework/Arguments.hpp"
#include "framework/CoreManager.hpp"
#include "framework/Manager.hpp"
#include "framework/MonoBehaviourExecutor.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/World.hpp"

namespace Vantorel::ManagerFramework {

template <class TManager>
class Actor : public MonoBehaviourExecutor {
 public:
  // True while the actor is in its manager's registry (set and cleared by
  // the manager).
  bool Registered = false;

  // The manager of every Actor<TManager>, or nullptr.
  static TManager* Manager() { return _manager->Get(); }

  // Stops listening and schedules the destruction of this component (not
  // its object). Unregistering follows in the destruction step.
  void _Destroy();

 protected:
  Actor() = default;

  bool _Awake() override;
  void _OnDestroy() override;

  // Logs the warning, then _Destroy().
  void Destroy();

  // Raises the event on the manager's bus; every subscriber has run when it
  // returns true. Needs a live manager (throws DeadReferenceError else).
  template <class... Values>
  bool Push(std::string_view managerEvent, Values&&... values) {
    Arguments arguments(std::in_place, std::forward<Values>(values)...);
    return Push(managerEvent, arguments);
  }
  bool Push(std::string_view managerEvent, Arguments&& arguments) {
    return Push(managerEvent, arguments);
  }
  bool Push(std::string_view managerEvent, const Arguments& arguments) {
    Arguments copy(arguments);
    return Push(managerEvent, copy);
  }
  bool Push(std::string_view managerEvent, Arguments& arguments);

 private:
  static inline Platform::RunScoped<Platform::Ref<TManager>> _manager{};
};

template <class TManager>
bool Actor<TManager>::_Awake() {
  if (!*_manager)
    *_manager = Platform::Ref<TManager>(CoreManager::_Instance()._GetManager<TManager>());
  TManager* manager = _manager->Get();
  if (!manager) {
    world().Destroy(*this);
    return false;
  }
  manager->_RegisterActor(this);
  Listen(true);
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Info, "Listen status: True");
  return true;
}

template <class TManager>
void Actor<TManager>::_OnDestroy() {
  if (!Registered || !ManagerFramework::Manager<TManager>::Instance()) return;
  if (TManager* manager = _manager->Get()) {
    manager->_UnregisterActor(this);
  } else {
    // Registered with a manager that is gone (a new one took its place and
    // no actor has resolved it yet): its registry went with it, so only the
    // actor's own side of unregistering is left.
    Registered = false;
    _Destroy();
  }
}

template <class TManager>
void Actor<TManager>::Destroy() {
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Warning, "Actor destroying...");
  _Destroy();
}

template <class TManager>
void Actor<TManager>::_Destroy() {
  Listen(false);
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Info, "Listen status: False");
  world().Destroy(*this);
}

template <class TManager>
bool Actor<TManager>::Push(std::string_view managerEvent, Arguments& arguments) {
  bool result = (*_manager)->_OnPull(this, managerEvent, arguments);
  if constexpr (CoreManager::_showLogs) {
    // Kept as it stands: the framework log has always read so, and log readers match it.
    std::string text = "Push status: ";
    text += result ? "True" : "False";
    text += " , ManagerEvent: \"";
    text += managerEvent;
    text += '"';
    CoreManager::Log(LogLevel::Info, text, arguments);
  }
  return result;
}

}  // namespace Vantorel::ManagerFramework
