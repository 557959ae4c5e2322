/*
 * Hands callers a timed log scope whose clock starts during the call itself.
 */
#include "base/utils/DebugExtensions.hpp"

#include <utility>

namespace Vantorel::Utils {

TimedDebugOperation DebugExtensions::TimedDebug(Platform::LogType level, std::string message) {
  return TimedDebugOperation(level, std::move(message));
}

}  // namespace Vantorel::Utils
