#include "framework/CoreManager.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/DataFolder.hpp"

namespace Vantorel::ManagerFramework {

CoreManager& CoreManager::_Instance() {
  if (CoreManager* live = _instance->Get()) return *live;
  Platform::World& world = Platform::World::Current();
  if (CoreManager* found = world.FindFirst<CoreManager>()) {
    *_instance = Platform::Ref<CoreManager>(found);
    return *found;
  }
  // The object name is kept as it stands: scenes and tools find the core manager by it.
  CoreManager& created = world.CreateGameObject("[CoreManager]").AddComponent<CoreManager>();
  *_instance = Platform::Ref<CoreManager>(created);
  // Inside a scene load the World runs Awake at the end of the batch; the
  // asker needs a working core manager now.
  created._Initialize();
  return created;
}

bool CoreManager::IsInitialized() {
  return static_cast<bool>(*_instance);
}

void CoreManager::Awake() {
  _Initialize();
}

void CoreManager::_Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!*_instance) {
    *_instance = Platform::Ref<CoreManager>(this);
    world().KeepAcrossScenes(gameObject());
  } else if (_instance->Get() != this) {
    duplicate_ = true;
    world().Destroy(*this);
    return;
  } else if (gameObject().scene().handle != world().persistentScene().handle) {
    // Made by _Instance(): the first step above was skipped.
    world().KeepAcrossScenes(gameObject());
  }
  if constexpr (_showLogs) {
    // Without a file (no data folder, or one that is not writable) the
    // entries still reach the debug log.
    auto folder = Platform::DataFolder::Resolve();
    if (folder && !folder.path.empty()) {
      _logFile.Open(folder.path / "Logs");
    } else {
      Platform::Debug::LogError("[CoreManager] No data folder for the log file (" + folder.error +
                                "); logging to the debug log only.");
    }
    // Kept as it stands: the framework log has always read so, and log readers match it.
    Log(LogLevel::Info, "Initialized.");
  }
}

void CoreManager::OnDestroy() {
  if (duplicate_ || _instance->Get() != this) return;
  if constexpr (_showLogs) {
    // Kept as it stands: the framework log has always read so, and log readers match it.
    Log(LogLevel::Info, "Shutdown.");
    _logFile.Close();
  }
}

}  // namespace Vantorel::ManagerFramework
