#pragma once
// What every fuzz target shares: the input as text, and a quiet debug log
// (the readers report every problem there; printing them would slow the
// fuzzer down a hundredfold and bury its own output).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/loading/ContentReader.hpp"
#include "platform/core/Log.hpp"

namespace Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
  Platform::Debug::SetStderrMuted(true);
}

// The content readers report an exception that escaped them as "the file
// could not be read (...)" rather than crash: that is a safety net, and an
// input that reaches it has found a fault the fuzzer should stop on.
inline void ExpectNoEscapedException(const Content::ContentReader& reader) {
  if (reader.interrupted()) __builtin_trap();
}

}  // namespace Fuzz
