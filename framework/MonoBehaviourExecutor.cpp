/*
 * Runs platform callbacks as an internal step followed by the game hook, and remembers which buses
 * hold handlers aimed at this component. Managers add to that list through _TrackBus, and the
 * destructor walks it so live buses drop those handlers.
 */
#include "framework/MonoBehaviourExecutor.hpp"

#include <algorithm>

namespace Vantorel::ManagerFramework {

MonoBehaviourExecutor::~MonoBehaviourExecutor() {
  // A bus that is itself being torn down reads as dead here (or, for a
  // manager that subscribed to its own bus, is not tracked at all).
  for (auto& bus : buses_) {
    if (MonoBehaviourExecutor* live = bus.Get()) live->_ForgetTarget(*this);
  }
}

void MonoBehaviourExecutor::Listen(bool status) {
  if (m_ShuttingDown) return;
  _Listen(status);
  MB_Listen(status);
}

void MonoBehaviourExecutor::Awake() {
  // A false result from _Awake skips only MB_Awake; the later callbacks do not look at it.
  if (_Awake()) MB_Awake();
}

void MonoBehaviourExecutor::OnEnable() {
  _OnEnable();
  MB_OnEnable();
}

void MonoBehaviourExecutor::Start() {
  _Start();
  MB_Start();
}

void MonoBehaviourExecutor::Update() {
  _Update();
  MB_Update();
}

void MonoBehaviourExecutor::FixedUpdate() {
  _FixedUpdate();
  MB_FixedUpdate();
}

void MonoBehaviourExecutor::LateUpdate() {
  _LateUpdate();
  MB_LateUpdate();
}

void MonoBehaviourExecutor::OnDisable() {
  _OnDisable();
  MB_OnDisable();
}

void MonoBehaviourExecutor::OnDestroy() {
  _OnDestroy();
  MB_OnDestroy();
}

void MonoBehaviourExecutor::OnApplicationQuit() {
  // Set before both quit steps, so a Listen call made from either one already returns early.
  m_ShuttingDown = true;
  _OnApplicationQuit();
  MB_OnApplicationQuit();
}

void MonoBehaviourExecutor::MB_Listen(bool) {}
void MonoBehaviourExecutor::_Listen(bool) {}

void MonoBehaviourExecutor::_TrackBus(MonoBehaviourExecutor& bus) {
  if (&bus == this) return;
  Platform::Ref<MonoBehaviourExecutor> ref(bus);
  // Entries of dead buses go first, and the search then keeps one entry per bus however many
  // handlers it holds.
  std::erase_if(buses_, [](const auto& r) { return !r; });
  if (std::find(buses_.begin(), buses_.end(), ref) == buses_.end()) buses_.push_back(ref);
}

void MonoBehaviourExecutor::_ForgetTarget(const MonoBehaviourExecutor&) {}

}  // namespace Vantorel::ManagerFramework
