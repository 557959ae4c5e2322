#pragma once
// Debug helpers that sit beside the platform debug log.
#include <string>

#include "base/utils/TimedDebugOperation.hpp"
#include "platform/core/Log.hpp"

namespace Vantorel::Utils {

class DebugExtensions {
 public:
  DebugExtensions() = delete;

  // A timed scope: hold the result for the block to measure; it writes
  // "<message> completed in <ms> ms" at `level` when disposed or destroyed.
  [[nodiscard]] static TimedDebugOperation TimedDebug(Platform::LogType level, std::string message);
};

}  // namespace Vantorel::Utils
