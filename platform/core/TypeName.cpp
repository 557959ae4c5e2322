/*
 * Turns run-time type information into readable names: TypeNameOf demangles and passes the result
 * through DottedName, and SimpleTypeNameOf trims that further.
 */
#include "platform/core/TypeName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string DottedName(std::string_view cppName) {
  std::string dotted;
  dotted.reserve(cppName.size());
  for (size_t i = 0; i < cppName.size(); ++i) {
    // Only a pair of colons becomes a dot; a single one is copied.
    if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
      dotted.push_back('.');
      ++i;
    } else {
      dotted.push_back(cppName[i]);
    }
  }
  return dotted;
}

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return DottedName(status == 0 && demangled ? demangled.get() : type.name());
}

std::string SimpleTypeNameOf(const std::type_info& type) {
  std::string full = TypeNameOf(type);
  // Cut template arguments, then keep the part after the last dot.
  auto angle = full.find('<');
  std::string head = angle == std::string::npos ? full : full.substr(0, angle);
  // Searching before the cut would turn "A.Box<B.Item>" into "Item>"; after it, the result is
  // "Box".
  auto dot = head.rfind('.');
  return dot == std::string::npos ? head : head.substr(dot + 1);
}

}  // namespace Platform
