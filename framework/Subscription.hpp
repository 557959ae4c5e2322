#pragma once
// Subscription<TManager>: an event handler of TManager's bus, bound to a
// target object and one of its member functions taking the argument array.
//
//   Subscription<GameManager>(this, &UiActor::GameStatus_Init)
//
// Two handlers are equal when they have the same target and the same member
// function, so a freshly made handler unsubscribes an earlier one. The type
// parameter only keeps the handlers of different buses apart.
//
// A handler is a few words (target, member pointer, function pointers) and
// calling it allocates nothing. Under the Itanium C++ ABI (g++ and clang on
// Linux, Android, macOS and iOS) a non-virtual member function is an ordinary
// function taking `this` first, so the handler keeps that function's address
// and the adjusted target and a publish makes one indirect call straight into
// the handler; a virtual handler, or another ABI, goes through a small thunk
// that calls the member pointer. The target is not owned. For a target that is a framework
// component the bus forgets the handler when the component's memory goes (see
// MonoBehaviourExecutor); any other target must unsubscribe before it dies.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "framework/Arguments.hpp"
#include "framework/MonoBehaviourExecutor.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/TypeName.hpp"

namespace Vantorel::ManagerFramework {

template <class TManager>
class Subscription {
  struct Unknown;
  // Room for a member function pointer of any single- or multiple-inheritance
  // class; the bytes are copied in and out as the exact pointer type.
  struct AnyMethod {
    alignas(void (Unknown::*)()) unsigned char bytes[sizeof(void(Unknown::*)())];
  };
  template <class M>
  static AnyMethod Store(M method) noexcept {
    static_assert(sizeof(M) <= sizeof(AnyMethod), "member pointer larger than expected");
    AnyMethod any{};
    std::memcpy(any.bytes, &method, sizeof(M));
    return any;
  }
  template <class M>
  static M Load(const AnyMethod& any) noexcept {
    M method;
    std::memcpy(&method, any.bytes, sizeof(M));
    return method;
  }
  using Invoke = void (*)(void* target, const AnyMethod& method, Arguments& arguments);

  struct Ops {
    bool (*sameMethod)(const AnyMethod& a, const AnyMethod& b);
    std::string (*describe)(const void* target);
    MonoBehaviourExecutor* (*executor)(void* target);
  };

 public:
  template <class T, class C>
  requires std::is_base_of_v<C, T> Subscription(T* target, void (C::*method)(Arguments&))
  noexcept
      : target_(static_cast<C*>(target)),
        method_(Store(method)),
        invoke_(&InvokeAs<C, void (C::*)(Arguments&)>),
        ops_(&OpsOf<C, void (C::*)(Arguments&)>) {
    ResolveDirect(method);
  }

  template <class T, class C>
  requires std::is_base_of_v<C, T> Subscription(T* target, void (C::*method)(const Arguments&))
  noexcept
      : target_(static_cast<C*>(target)),
        method_(Store(method)),
        invoke_(&InvokeAs<C, void (C::*)(const Arguments&)>),
        ops_(&OpsOf<C, void (C::*)(const Arguments&)>) {
    ResolveDirect(method);
  }

  void operator()(Arguments& arguments) const {
    if (direct_) {
      direct_(self_, arguments);
    } else {
      invoke_(target_, method_, arguments);
    }
  }

  friend bool operator==(const Subscription& a, const Subscription& b) {
    return a.target_ == b.target_ && a.ops_ == b.ops_ && a.ops_->sameMethod(a.method_, b.method_);
  }

  const void* Target() const noexcept { return target_; }
  // The target's text form for log lines: "name (Full.Class)" for a
  // component, the class name for anything else.
  std::string TargetText() const { return ops_->describe(target_); }
  // The target as a framework component, or nullptr.
  MonoBehaviourExecutor* TargetExecutor() const { return ops_->executor(target_); }

 private:
  using Direct = void (*)(void* self, Arguments& arguments);

  // Itanium member function pointer: {function address or vtable offset + 1,
  // this adjustment}; the ARM variant keeps the virtual flag in the
  // adjustment's low bit instead.
  template <class M>
  void ResolveDirect(M method) noexcept {
#if defined(__GXX_ABI_VERSION) && \
    (defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__))
    struct Raw {
      uintptr_t ptr;
      ptrdiff_t adj;
    };
    static_assert(sizeof(M) == sizeof(Raw), "unexpected member pointer layout");
    Raw raw;
    std::memcpy(&raw, &method, sizeof raw);
#if defined(__aarch64__) || defined(__arm__)
    const bool isVirtual = (raw.adj & 1) != 0;
    const ptrdiff_t adjust = raw.adj >> 1;
#else
    const bool isVirtual = (raw.ptr & 1) != 0;
    const ptrdiff_t adjust = raw.adj;
#endif
    if (isVirtual || target_ == nullptr) return;
    direct_ = reinterpret_cast<Direct>(raw.ptr);
    self_ = static_cast<char*>(target_) + adjust;
#else
    (void)method;
#endif
  }

  template <class C, class M>
  static void InvokeAs(void* target, const AnyMethod& method, Arguments& arguments) {
    (static_cast<C*>(target)->*Load<M>(method))(arguments);
  }
  template <class C, class M>
  static bool SameMethodAs(const AnyMethod& a, const AnyMethod& b) {
    return Load<M>(a) == Load<M>(b);
  }
  template <class C>
  static std::string DescribeAs(const void* target) {
    const C* object = static_cast<const C*>(target);
    if constexpr (std::is_base_of_v<Platform::Component, C>) {
      const auto& component = static_cast<const Platform::Component&>(*object);
      return component.name() + " (" + Platform::TypeNameOf(typeid(component)) + ")";
    } else if constexpr (std::is_polymorphic_v<C>) {
      return Platform::TypeNameOf(typeid(*object));
    } else {
      return Platform::TypeName<C>();
    }
  }
  template <class C>
  static MonoBehaviourExecutor* ExecutorAs(void* target) {
    if constexpr (std::is_base_of_v<MonoBehaviourExecutor, C>) {
      return static_cast<C*>(target);
    } else {
      return nullptr;
    }
  }
  template <class C, class M>
  static inline const Ops OpsOf{&SameMethodAs<C, M>, &DescribeAs<C>, &ExecutorAs<C>};

  void* target_;
  AnyMethod method_;
  Invoke invoke_;
  const Ops* ops_;  // one per (class, signature): equal ops mean equal member pointer types
  Direct direct_ = nullptr;  // the handler itself, when it could be resolved
  void* self_ = nullptr;     // the `this` that direct_ takes
};

}  // namespace Vantorel::ManagerFramework
