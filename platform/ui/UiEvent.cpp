#include "platform/ui/UiEvent.hpp"

#include <algorithm>

namespace Platform {

UiEvent::ListenerId UiEvent::Add(Key key, std::function<void()> call) {
  const ListenerId id = nextId_++;
  listeners_.push_back({id, key, std::make_shared<std::function<void()>>(std::move(call))});
  return id;
}

bool UiEvent::Disconnect(ListenerId id) {
  auto it = std::find_if(listeners_.begin(), listeners_.end(),
                         [&](const Listener& l) { return l.id == id; });
  if (it == listeners_.end()) return false;
  listeners_.erase(it);
  return true;
}

bool UiEvent::RemoveByKey(const Key& key) {
  // The most recent matching one goes, as when a pair was added twice.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (it->key.target && it->key == key) {
      listeners_.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

void UiEvent::Invoke() {
  if (listeners_.empty()) return;
  // A snapshot of ids: listeners may add or remove listeners (or destroy the
  // button) while they run.
  std::vector<ListenerId> ids;
  ids.reserve(listeners_.size());
  for (const Listener& l : listeners_) ids.push_back(l.id);
  for (ListenerId id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const Listener& l) { return l.id == id; });
    if (it == listeners_.end()) continue;
    auto call = it->call;  // keeps the callable alive if it removes itself
    (*call)();
  }
}

}  // namespace Platform
