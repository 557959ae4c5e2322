#pragma once
// Manager<TManager>: the base of every manager. TManager is the concrete
// manager class itself (`class GameManager : public Manager<GameManager>`).
// One live object per manager class, reached anywhere as
// `GameManager::Instance()`, registered with the CoreManager.
//
// A manager offers two services:
// - an actor registry: its actors (Actor<TManager>) register at creation
//   and unregister at destruction, filed by their exact class;
// - an event bus: handlers per event name in three tiers (High, Medium,
//   Low). Publish runs every High handler, then every Medium, then every
//   Low, each tier in subscription order, before it returns.
//
// Snapshot rule: each (event, tier) keeps its handler list and a ready-made
// immutable copy of it. A publish takes a tier's copy when that tier's turn
// comes and walks it to the end; Subscribe and Unsubscribe replace the copy
// and never touch one that a publish is walking. Hence, during a publish, a
// handler added to the running tier is first called by the next publish, a
// handler removed from the running tier is still called if it comes later,
// and changes to a later tier of the same event already count. Publishing
// copies nothing and allocates nothing: one table lookup, then per tier one
// pointer test and a walk over a ready array.
//
// The bus catches nothing: a handler that throws ends that publish and the
// exception reaches the publisher (and the lifecycle, which logs it).
//
// Lifecycle: creation registers with the CoreManager (a second manager of
// the class destroys itself silently) and marks the object to survive scene
// changes; the first frame starts listening (active-scene changes, then the
// manager's own MB_Listen(true)); destruction unregisters and clears
// Instance. A manager with Persistent == false destroys itself when the
// active scene changes.
//
// Note for actor code: inside an Actor, `Manager` names the actor's manager
// accessor; reach another bus as `GameManager::Instance()`.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/Arguments.hpp"
#include "framework/CoreManager.hpp"
#include "framework/EventTable.hpp"
#include "framework/ExecutionOrder.hpp"
#include "framework/MonoBehaviourExecutor.hpp"
#include "framework/Priority.hpp"
#include "framework/Subscription.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/World.hpp"

namespace Vantorel::ManagerFramework {

template <class TManager>
class Actor;

template <class TManager>
class Manager : public MonoBehaviourExecutor {
 public:
  static constexpr ExecutionOrder executionOrder{-32766};

  // True while this manager is in the CoreManager's registry (set and
  // cleared by the CoreManager).
  bool Registered = false;
  // Whether the manager stays when the active scene changes.
  bool Persistent = true;

  // The registered manager of this class, or nullptr.
  static TManager* Instance() { return _instance->Get(); }

  // ---- event bus ----
  void Subscribe(std::string_view managerEvent, const Subscription<TManager>& subscription,
                 Priority priority = Priority::Medium);
  // Removes the first equal handler from the given tier only.
  void Unsubscribe(std::string_view managerEvent, const Subscription<TManager>& subscription,
                   Priority priority = Priority::Medium);
  // Subscribe when `subscribed`, else Unsubscribe: what an actor's
  // MB_Listen(status) does for each of its events.
  void SetSubscribed(bool subscribed, std::string_view managerEvent,
                     const Subscription<TManager>& subscription,
                     Priority priority = Priority::Medium) {
    if (subscribed) {
      Subscribe(managerEvent, subscription, priority);
    } else {
      Unsubscribe(managerEvent, subscription, priority);
    }
  }

  // ---- actor registry ----
  // A copy of the registered actors, in registration order: the caller may
  // keep it while actors register and unregister.
  std::vector<Actor<TManager>*> Actors() const { return _actorsArray; }
  // A new array of the actors registered under exactly TActor (actors of
  // derived classes are filed under their own class).
  template <class TActor>
  std::vector<TActor*> GetActors() const;

  // ---- framework internals ----
  template <class TActor>
  void _RegisterActor(TActor* actor);
  template <class TActor>
  void _UnregisterActor(TActor* actor);
  bool _OnPull(Actor<TManager>* actor, std::string_view managerEvent, Arguments& arguments) {
    return OnPull(actor, managerEvent, arguments);
  }
  // Stops listening and schedules the destruction of this component.
  void _Destroy();
  void _ForgetTarget(const MonoBehaviourExecutor& target) override;

  ~Manager() override;

 protected:
  Manager() = default;

  // Publish("ShowCurrency", gold): the arguments become the event's array.
  template <class... Values>
  void Publish(std::string_view managerEvent, Values&&... values) {
    Arguments arguments(std::in_place, std::forward<Values>(values)...);
    _Publish(managerEvent, arguments);
  }
  void Publish(std::string_view managerEvent, Arguments& arguments) {
    _Publish(managerEvent, arguments);
  }
  void Publish(std::string_view managerEvent, Arguments&& arguments) {
    _Publish(managerEvent, arguments);
  }
  void Publish(std::string_view managerEvent, const Arguments& arguments) {
    Arguments copy(arguments);
    _Publish(managerEvent, copy);
  }

  // A push from one of this manager's actors; publishes it and returns true.
  virtual bool OnPull(Actor<TManager>* actor, std::string_view managerEvent, Arguments& arguments);
  void DestroyActor(Actor<TManager>* actor);
  // Logs the warning, then _Destroy().
  void Destroy();

  bool _Awake() override;
  void _Start() override;
  void _Listen(bool status) override;
  void _OnDestroy() override;

 private:
  // One immutable handler array, shared by the tier that made it and by the
  // publishes walking it; freed when the last of them lets go. Main thread
  // only, so the count is a plain integer.
  struct Snapshot {
    uint32_t refs = 1;
    std::vector<Subscription<TManager>> handlers;
    static void Release(Snapshot* s) {
      if (s && --s->refs == 0) delete s;
    }
  };
  struct Hold {
    explicit Hold(Snapshot* s) : snapshot(s) { ++s->refs; }
    ~Hold() { Snapshot::Release(snapshot); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Snapshot* snapshot;
  };
  // One tier of one event: the list, and its snapshot (nullptr while the list
  // is empty, so a publish skips the tier with one test).
  struct Tier {
    std::vector<Subscription<TManager>> subscriptions;
    Snapshot* cache = nullptr;
    Tier() = default;
    Tier(const Tier&) = delete;
    Tier& operator=(const Tier&) = delete;
    ~Tier() { Snapshot::Release(cache); }
    void Rebuild() {
      Snapshot* next = nullptr;
      if (!subscriptions.empty()) {
        next = new Snapshot;
        next->handlers = subscriptions;
      }
      Snapshot::Release(cache);
      cache = next;
    }
    void Run(Arguments& arguments) const {
      if (!cache) return;
      Hold hold(cache);
      for (const auto& handler : hold.snapshot->handlers) handler(arguments);
    }
  };
  // The three tiers of one event name. An entry, once made, stays for the
  // manager's life; its address is stable while the table grows.
  struct EventSubscriptions {
    Tier _highSubscriptions;
    Tier _mediumSubscriptions;
    Tier _lowSubscriptions;
    Tier& Of(Priority priority) {
      if (priority == Priority::High) return _highSubscriptions;
      if (priority == Priority::Low) return _lowSubscriptions;
      return _mediumSubscriptions;
    }
  };
  using ActorList = std::vector<Actor<TManager>*>;

  void _Publish(std::string_view managerEvent, Arguments& arguments);
  void ChangedActiveScene(const Platform::Scene& current, const Platform::Scene& next);
  static std::string SubscriptionText(const char* what, std::string_view managerEvent,
                                      const Subscription<TManager>& subscription,
                                      Priority priority);

  std::unordered_map<std::type_index, ActorList> _actors;
  std::unordered_map<std::type_index, ActorList> _actorsCache;
  EventTable<EventSubscriptions> _subscriptions;
  ActorList _sActors;
  ActorList _actorsArray;  // Actors()
  Platform::World* sceneListenerWorld_ = nullptr;

  static inline Platform::RunScoped<Platform::Ref<TManager>> _instance{};
};

// ---------------------------------------------------------------- bus

template <class TManager>
std::string Manager<TManager>::SubscriptionText(const char* what, std::string_view managerEvent,
                                                const Subscription<TManager>& subscription,
                                                Priority priority) {
  std::string text = subscription.Target() ? subscription.TargetText() : std::string();
  text += what;
  // Kept as it stands: the framework log has always read so, and log readers match it.
  text += " ManagerEvent: \"";
  text += managerEvent;
  text += "\" Priority: ";
  text += PriorityName(priority);
  return text;
}

template <class TManager>
void Manager<TManager>::Subscribe(std::string_view managerEvent,
                                  const Subscription<TManager>& subscription, Priority priority) {
  Tier& tier = _subscriptions.FindOrAdd(managerEvent).Of(priority);
  tier.subscriptions.push_back(subscription);
  tier.Rebuild();
  if (MonoBehaviourExecutor* target = subscription.TargetExecutor()) target->_TrackBus(*this);
  if constexpr (CoreManager::_showLogs) {
    CoreManager::Log(LogLevel::Info,
                     SubscriptionText(" Subscribed!", managerEvent, subscription, priority));
  }
}

template <class TManager>
void Manager<TManager>::Unsubscribe(std::string_view managerEvent,
                                    const Subscription<TManager>& subscription, Priority priority) {
  if (EventSubscriptions* event = _subscriptions.Find(managerEvent)) {
    Tier& tier = event->Of(priority);
    auto found = std::find(tier.subscriptions.begin(), tier.subscriptions.end(), subscription);
    if (found != tier.subscriptions.end()) tier.subscriptions.erase(found);
    tier.Rebuild();
  }
  if constexpr (CoreManager::_showLogs) {
    CoreManager::Log(LogLevel::Info,
                     SubscriptionText(" Unsubscribed!", managerEvent, subscription, priority));
  }
}

template <class TManager>
void Manager<TManager>::_Publish(std::string_view managerEvent, Arguments& arguments) {
  if (const EventSubscriptions* event = _subscriptions.Find(managerEvent)) {
    // A handler that loads a scene would free the components later handlers
    // belong to; the load waits until the publish is over.
    Platform::World::CallbackScope scope;
    // Each tier's snapshot is read when its turn comes (see the header).
    event->_highSubscriptions.Run(arguments);
    event->_mediumSubscriptions.Run(arguments);
    event->_lowSubscriptions.Run(arguments);
  }
  if constexpr (CoreManager::_showLogs) {
    // Kept as it stands: the framework log has always read so, and log readers match it.
    std::string message = "Published! ManagerEvent: \"";
    message += managerEvent;
    message += '"';
    CoreManager::Log(LogLevel::Info, message, arguments);
  }
}

template <class TManager>
bool Manager<TManager>::OnPull(Actor<TManager>*, std::string_view managerEvent,
                               Arguments& arguments) {
  _Publish(managerEvent, arguments);
  return true;
}

template <class TManager>
void Manager<TManager>::_ForgetTarget(const MonoBehaviourExecutor& target) {
  auto gone = [&](const Subscription<TManager>& s) { return s.TargetExecutor() == &target; };
  _subscriptions.ForEach([&](const std::string&, EventSubscriptions& event) {
    for (Tier* tier :
         {&event._highSubscriptions, &event._mediumSubscriptions, &event._lowSubscriptions}) {
      if (std::erase_if(tier->subscriptions, gone) > 0) tier->Rebuild();
    }
  });
}

// ---------------------------------------------------------------- actors

template <class TManager>
template <class TActor>
void Manager<TManager>::_RegisterActor(TActor* actor) {
  const std::type_index key(typeid(*actor));
  ActorList& list = _actors[key];
  list.push_back(actor);
  _actorsCache[key] = list;
  _sActors.push_back(actor);
  _actorsArray = _sActors;
  actor->Registered = true;
  if constexpr (CoreManager::_showLogs) {
    // Kept as it stands: the framework log has always read so, and log readers match it.
    CoreManager::Log(LogLevel::Info, Platform::TypeNameOf(typeid(*actor)) + " Registered!");
  }
}

template <class TManager>
template <class TActor>
void Manager<TManager>::_UnregisterActor(TActor* actor) {
  const std::type_index key(typeid(*actor));
  auto it = _actors.find(key);
  if (it == _actors.end()) return;
  ActorList& list = it->second;
  if (auto found = std::find(list.begin(), list.end(), actor); found != list.end())
    list.erase(found);
  _actorsCache[key] = list;
  if (auto found = std::find(_sActors.begin(), _sActors.end(), actor); found != _sActors.end())
    _sActors.erase(found);
  _actorsArray = _sActors;
  actor->Registered = false;
  actor->_Destroy();
  if constexpr (CoreManager::_showLogs) {
    // Kept as it stands: the framework log has always read so, and log readers match it.
    CoreManager::Log(LogLevel::Info, Platform::TypeNameOf(typeid(*actor)) + " Unregistered!");
  }
}

template <class TManager>
template <class TActor>
std::vector<TActor*> Manager<TManager>::GetActors() const {
  std::vector<TActor*> out;
  auto it = _actorsCache.find(std::type_index(typeid(TActor)));
  if (it == _actorsCache.end()) return out;
  out.reserve(it->second.size());
  for (Actor<TManager>* actor : it->second) out.push_back(static_cast<TActor*>(actor));
  return out;
}

template <class TManager>
void Manager<TManager>::DestroyActor(Actor<TManager>* actor) {
  actor->_Destroy();
}

// ---------------------------------------------------------------- lifecycle

template <class TManager>
bool Manager<TManager>::_Awake() {
  auto* self = dynamic_cast<TManager*>(this);
  if (!self || !CoreManager::_Instance()._RegisterManager<TManager>(self)) {
    world().Destroy(*this);
    return false;
  }
  *_instance = Platform::Ref<TManager>(self);
  world().KeepAcrossScenes(gameObject());
  return true;
}

template <class TManager>
void Manager<TManager>::_Start() {
  Listen(true);
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Info, "Listen status: True");
}

template <class TManager>
void Manager<TManager>::_Listen(bool status) {
  Platform::World& w = world();
  w.RemoveActiveSceneChanged(this);
  sceneListenerWorld_ = nullptr;
  if (status) {
    w.AddActiveSceneChanged(this,
                            [this](const Platform::Scene& current, const Platform::Scene& next) {
                              ChangedActiveScene(current, next);
                            });
    sceneListenerWorld_ = &w;
  }
}

template <class TManager>
void Manager<TManager>::ChangedActiveScene(const Platform::Scene&, const Platform::Scene&) {
  if (Persistent) return;
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Warning, "_IsSingletonManager is false!");
  Destroy();
}

template <class TManager>
void Manager<TManager>::Destroy() {
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Warning, "Manager destroying...");
  _Destroy();
}

template <class TManager>
void Manager<TManager>::_Destroy() {
  Listen(false);
  // Kept as it stands: the framework log has always read so, and log readers match it.
  CoreManager::Log(LogLevel::Info, "Listen status: False");
  world().Destroy(*this);
}

template <class TManager>
void Manager<TManager>::_OnDestroy() {
  if (!Registered || !CoreManager::IsInitialized()) return;
  TManager* registered = Instance();
  CoreManager::_Instance()._UnregisterManager<TManager>(registered ? registered
                                                                   : dynamic_cast<TManager*>(this));
  *_instance = nullptr;
}

template <class TManager>
Manager<TManager>::~Manager() {
  // Listening stops without MB_Listen(false) at quit; the World must not
  // keep calling a freed manager.
  if (sceneListenerWorld_) sceneListenerWorld_->RemoveActiveSceneChanged(this);
}

}  // namespace Vantorel::ManagerFramework

#include "framework/Actor.hpp"
