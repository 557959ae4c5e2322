#pragma once
// MonoBehaviorHelper<T>: find-only access to the one component of class T.
//
// Instance() remembers the first live T found in the loaded scenes (nullptr,
// silently, when there is none) and searches again once it is destroyed. A
// search that finds more than one T reports it at error level: the scene is
// broken, but the first one found is still returned. It never creates a T.
// The remembered component lasts for one run (a new World starts clean).
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/World.hpp"

namespace Vantorel::Helpers {

template <class T>
class MonoBehaviorHelper : public Platform::Component {
 public:
  static T* Instance();

 private:
  static inline Platform::RunScoped<Platform::Ref<T>> _instance{};
};

template <class T>
T* MonoBehaviorHelper<T>::Instance() {
  if (!*_instance) {
    std::vector<T*> all = Platform::World::Current().FindAll<T>();
    *_instance = Platform::Ref<T>(all.empty() ? nullptr : all.front());
    if (all.size() > 1) {
      // Kept as it stands, double space included: log readers match the game's text.
      Platform::Debug::LogError(
          "[MonoBehaviorHelper] Something went really wrong  - there should never be more than "
          "1 same script! Reopening the scene might fix it.");
    }
  }
  return _instance->Get();
}

}  // namespace Vantorel::Helpers
