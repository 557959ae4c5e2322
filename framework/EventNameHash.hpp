#pragma once
// Hash for the bus's event-name table that accepts a std::string_view (and so
// a literal or a std::string) without building a std::string per publish.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Vantorel::ManagerFramework {

struct EventNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept {
    return std::hash<std::string_view>{}(name);
  }
  size_t operator()(const std::string& name) const noexcept { return (*this)(std::string_view(name)); }
  size_t operator()(const char* name) const noexcept { return (*this)(std::string_view(name)); }
};

}  // namespace Vantorel::ManagerFramework
