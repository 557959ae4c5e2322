#pragma once
// CoreManager: the root of the framework. One component for the whole run
// that keeps the registry of managers (one per manager class, through which
// actors find their manager) and owns the Markdown log.
//
// It need not be placed in a scene: the first framework object that asks for
// `_Instance()` creates "[CoreManager]" on the spot. It survives scene
// changes; a second one that comes up later destroys itself in its creation
// callback without touching the registry or the log.
//
// Logging is fixed when the game is built (CMake option CYCLONE_SHOW_LOGS,
// preset "logs"). With it off, Log() is one constant test and formats
// nothing; framework code builds its message text only under
// `if constexpr (CoreManager::_showLogs)`. With it on, every entry names its
// caller through the defaulted source location.
//
// Run-wide state (`_instance`) resets when a World ends, so a second World is
// a second run. Main thread only.
#include <map>
#include <string_view>
#include <typeindex>

#include "framework/ExecutionOrder.hpp"
#include "framework/LogArgument.hpp"
#include "framework/LogLevel.hpp"
#include "framework/MarkdownLog.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/SourceLocation.hpp"

#ifndef CYCLONE_SHOW_LOGS
#define CYCLONE_SHOW_LOGS 0
#endif

namespace Vantorel::ManagerFramework {

class CoreManager final : public Platform::Component {
 public:
  static constexpr ExecutionOrder executionOrder{-32767};
  static constexpr bool _showLogs = CYCLONE_SHOW_LOGS != 0;

  // The live core manager, found in the loaded scenes or created as
  // "[CoreManager]" (whose creation step has run when this returns).
  static CoreManager& _Instance();
  // True while a live core manager is known; never creates one.
  static bool IsInitialized();

  // The manager registered under TManager, or nullptr.
  template <class TManager>
  TManager* _GetManager() const;
  // The first registration of a class wins: false, and no change, for a
  // class already present. Sets the manager's Registered flag.
  template <class TManager>
  bool _RegisterManager(TManager* manager);
  // Removes the class's entry, whatever object it holds, clears `manager`'s
  // Registered flag and runs its _Destroy. A class not present: nothing.
  template <class TManager>
  void _UnregisterManager(TManager* manager);

  static void Log(LogLevel level, std::string_view message, const LogArgument& argument = {},
                  Platform::SourceLocation where = Platform::SourceLocation::current()) {
    if constexpr (_showLogs) _logFile.Write(level, message, argument, where);
  }

  // Lifecycle (called by the World).
  void Awake() override;
  void OnDestroy() override;

  // The open log file (closed unless logging is on and a core manager lives).
  static const MarkdownLog& _LogFile() { return _logFile; }

 private:
  static std::string _GetDateTimeString() { return MarkdownLog::DateTimeString(); }
  // The creation step; runs once, from Awake or from _Instance() when the
  // World defers Awake (inside a scene load or an spawning).
  void _Initialize();

  static inline Platform::RunScoped<Platform::Ref<CoreManager>> _instance{};
  static inline MarkdownLog _logFile{};
  std::map<std::type_index, Platform::Ref<Platform::Component>> _managers;
  bool initialized_ = false;
  bool duplicate_ = false;
};

template <class TManager>
TManager* CoreManager::_GetManager() const {
  auto it = _managers.find(std::type_index(typeid(TManager)));
  if (it == _managers.end()) return nullptr;
  return dynamic_cast<TManager*>(it->second.Get());
}

template <class TManager>
bool CoreManager::_RegisterManager(TManager* manager) {
  auto key = std::type_index(typeid(TManager));
  if (_managers.contains(key)) return false;
  _managers.emplace(key, Platform::Ref<Platform::Component>(manager));
  manager->Registered = true;
  return true;
}

template <class TManager>
void CoreManager::_UnregisterManager(TManager* manager) {
  auto it = _managers.find(std::type_index(typeid(TManager)));
  if (it == _managers.end()) return;
  _managers.erase(it);
  if (manager) {
    manager->Registered = false;
    manager->_Destroy();
  }
}

}  // namespace Vantorel::ManagerFramework
