#pragma once
// The shortest decimal text that reads back as exactly the same value: "0.1"
// for 0.1f (not "0.100000001"), "10" for 10, "1e+30". Log lines, reports and
// written files use it so that what they show is what is stored.
#include <charconv>
#include <string>
#include <type_traits>
#ifdef __EMSCRIPTEN__
#include "platform/core/FloatText.hpp"
#endif

namespace Platform {

template <class T>
std::string ShortestText(T value) {
#ifdef __EMSCRIPTEN__
  // The browser's libc++ has no floating-point to_chars.
  if constexpr (std::is_floating_point_v<T>) {
    return FloatText(value);
  } else
#endif
  {
    char buffer[64];  // enough for any float or double in its shortest form
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }
}

}  // namespace Platform
