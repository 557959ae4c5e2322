#pragma once
// Object identity and liveness.
//
// Scene things (game objects and components) are owned by the World. Code
// holds Ref<T>, a weak reference made of a pointer and a handle; the handle is
// a slot index plus the generation the slot had when the object was made. When
// the object is really destroyed (at the end of the frame in which Destroy was
// asked for) its slot's generation advances, and every Ref to it reads as none.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectHandle&) const = default;
};

// Thrown when a dead Ref is dereferenced: a programming error. The lifecycle
// catches it at the platform boundary and logs it with the callback's name.
class DeadReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws DeadReferenceError naming the reference's class and the fix. Out of
// line, so each Ref<T> dereference stays a liveness test and a load.
[[noreturn]] void ThrowDeadReference(const std::type_info& referenceType);

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }

  // Inline: Ref tests liveness on every use (tweens check each target every
  // frame), so this is two loads and a compare.
  static bool IsAlive(ObjectHandle h) {
    const auto& gens = Generations();
    return h.index < gens.size() && gens[h.index] == h.generation && h.generation != 0;
  }

 private:
  // Process-wide slot generations. A slot's generation advances when its
  // object is destroyed and again when the slot is reused, so a handle
  // matches exactly while its object lives. Slot 0 is never used.
  static std::vector<uint32_t>& Generations() {
    static std::vector<uint32_t> generations{1};
    return generations;
  }
  static std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
  }

  ObjectHandle handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
  Ref(T& p) : Ref(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other)
      : ptr_(other.Get()), handle_(other.Get() ? other.handle() : ObjectHandle{}) {}

  bool IsAlive() const { return ptr_ != nullptr && Object::IsAlive(handle_); }
  explicit operator bool() const { return IsAlive(); }
  // The target, or nullptr once it is destroyed.
  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  ObjectHandle handle() const { return handle_; }

  friend bool operator==(const Ref& r, std::nullptr_t) { return !r.IsAlive(); }
  // Two refs are equal when they name the same target; two dead refs are equal.
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    if (!a.IsAlive() || !b.IsAlive()) return a.IsAlive() == b.IsAlive();
    return a.handle_ == b.handle();
  }

 private:
  T& Checked() const {
    if (!IsAlive()) ThrowDeadReference(typeid(T));
    return *ptr_;
  }
  T* ptr_ = nullptr;
  ObjectHandle handle_{};
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace Platform
