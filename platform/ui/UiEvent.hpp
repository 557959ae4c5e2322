#pragma once
// UiEvent: a list of listeners with no arguments (a button's clicked()).
//
// A listener is either a member function of a target, which the same
// (target, member function) pair removes again, as the menus add and remove
// theirs when they start and stop listening; or any callable, removed by the
// id Connect returned. Listeners run in the order added. Invoke runs the
// listeners that were there when it began: one added during the call runs
// from the next Invoke, one removed during the call is skipped.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Platform {

class UiEvent {
 public:
  using ListenerId = uint64_t;

  // The target may be of a class derived from the method's class.
  template <class T, class C>
  ListenerId Connect(T* target, void (C::*method)()) {
    C* self = target;
    return Add(KeyOf(self, method), [self, method] { (self->*method)(); });
  }
  template <class T, class C>
  bool Disconnect(T* target, void (C::*method)()) {
    C* self = target;
    return RemoveByKey(KeyOf(self, method));
  }
  ListenerId Connect(std::function<void()> listener) { return Add(Key{}, std::move(listener)); }
  bool Disconnect(ListenerId id);
  void DisconnectAll() { listeners_.clear(); }
  size_t connectionCount() const { return listeners_.size(); }

  void Invoke();

 private:
  // Identity of a (target, member function) pair; empty for plain callables.
  struct Key {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    bool operator==(const Key& o) const {
      return target == o.target && type == o.type && method == o.method;
    }
  };
  struct Listener {
    ListenerId id;
    Key key;
    std::shared_ptr<std::function<void()>> call;
  };

  template <class C>
  static Key KeyOf(C* target, void (C::*method)()) {
    static_assert(sizeof(method) <= sizeof(Key::method), "member function pointer too large");
    Key k;
    k.target = target;
    k.type = &typeid(C);
    std::memcpy(k.method.data(), &method, sizeof(method));
    return k;
  }
  ListenerId Add(Key key, std::function<void()> call);
  bool RemoveByKey(const Key& key);

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace Platform
