#pragma once
// A getter / setter pair that a generic tween reads its start value from and
// writes every update to. Internal to the tween engine.
#include <functional>
#include <type_traits>

namespace Platform::TweenDetail {

// Scalars go to the setter by value, vectors by reference, matching the
// public To() overloads so their std::functions are stored as given.
template <class T>
using SetterArg = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;

template <class T>
struct TweenAccessor {
  std::function<T()> get;
  std::function<void(SetterArg<T>)> set;
};

}  // namespace Platform::TweenDetail
