#pragma once
// Singleton<T>: find-or-create access to the one component of class T.
//
// Instance() returns the T found in the loaded scenes, or creates one on a
// new object named "<Full.Class.Name> (Singleton)" that survives scene
// changes. Once a Singleton<T> component has been destroyed or the
// application quits, the game is shutting down for T: Instance() returns
// nullptr with a warning instead of creating a fresh T on the way out (which
// would outlive the teardown). A class that overrides OnDestroy or
// OnApplicationQuit must call the base version to keep this.
//
// The find-or-create runs under a per-class lock so two threads cannot both
// create; the shut-down test comes before the lock. The remembered instance
// and the shut-down flag last for one run (a new World starts clean).
#include <mutex>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/World.hpp"

namespace Vantorel::Helpers {

template <class T>
class Singleton : public Platform::Component {
 public:
  static T* Instance();

  void OnDestroy() override { *m_ShuttingDown = true; }
  void OnApplicationQuit() override { *m_ShuttingDown = true; }

 private:
  static inline Platform::RunScoped<bool> m_ShuttingDown{false};
  // Recursive: T's own Awake may ask for Instance() while it is being made.
  static inline std::recursive_mutex m_Lock;
  static inline Platform::RunScoped<Platform::Ref<T>> m_Instance{};
};

template <class T>
T* Singleton<T>::Instance() {
  if (*m_ShuttingDown) {
    // Kept as it stands: the game's log has always read so, and log readers match it.
    Platform::Debug::LogWarning("[Singleton] Instance '" + Platform::TypeName<T>() +
                                "' already destroyed. Returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(m_Lock);
  if (!*m_Instance) {
    Platform::World& world = Platform::World::Current();
    T* found = world.FindFirst<T>();
    if (!found) {
      Platform::GameObject& object = world.CreateGameObject();
      found = &object.AddComponent<T>();
      // The object name is kept as it stands: the game's scenes and logs show it.
      object.SetName(Platform::TypeName<T>() + " (Singleton)");
      world.KeepAcrossScenes(object);
    }
    *m_Instance = Platform::Ref<T>(found);
  }
  return m_Instance->Get();
}

}  // namespace Vantorel::Helpers
