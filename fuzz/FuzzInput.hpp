#pragma once
// What every fuzz target shares: the input as text, and a quiet debug log
// (the readers report every problem there; printing them would slow the
// fuzzer down a hundredfold and bury its own output).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.hpp"

namespace Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
  Platform::Debug::SetStderrMuted(true);
}

}  // namespace Fuzz
