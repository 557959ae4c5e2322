#pragma once
// The calling function's identity, for log lines.
//
// std::source_location where the standard library has it (g++ 12). clang 14
// lacks the builtin that libstdc++'s version needs, so there a stand-in built
// on __builtin_FUNCTION() gives the bare function name without its class;
// fullSignature tells callers which one they got.
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace Platform {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
inline constexpr bool kSourceLocationHasSignature = true;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE()) noexcept {
    SourceLocation s;
    s.file_ = file;
    s.function_ = function;
    s.line_ = line;
    return s;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return 0; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  unsigned line_ = 0;
};
inline constexpr bool kSourceLocationHasSignature = false;
#endif

}  // namespace Platform
