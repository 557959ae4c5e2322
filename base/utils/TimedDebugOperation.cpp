/*
 * Measures the time from an object's construction to its disposal or destruction and logs it as
 * one line. The constructor stores a clock reading, Dispose subtracts it from a second one, and
 * FormatLine builds the text.
 */
#include "base/utils/TimedDebugOperation.hpp"

#include <charconv>
#include <chrono>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "platform/core/FloatText.hpp"
#endif

namespace Vantorel::Utils {

float TimedDebugOperation::RealtimeSinceStartup() {
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<float>(Clock::now() - start).count();
}

std::string TimedDebugOperation::FormatLine(const std::string& message, float milliseconds) {
  char digits[32];
#ifdef __EMSCRIPTEN__
  (void)digits;
  std::string number = Platform::FloatText(milliseconds);
#else
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, milliseconds);
  std::string number = error == std::errc() ? std::string(digits, end) : std::string("?");
#endif
  // Kept as it stands: timing lines are read by tools that match this text.
  return message + " completed in " + number + " ms";
}

TimedDebugOperation::TimedDebugOperation(Platform::LogType level, std::string message)
    : _logType(level), _message(std::move(message)), _startTime(RealtimeSinceStartup()) {}

TimedDebugOperation::TimedDebugOperation(TimedDebugOperation&& other) noexcept
    : _logType(other._logType),
      _message(other._message),
      _startTime(other._startTime),
      disposed_(other.disposed_) {
  other.disposed_ = true;
}

TimedDebugOperation::~TimedDebugOperation() {
  if (!disposed_) Dispose();
}

void TimedDebugOperation::Dispose() {
  // Set before writing, so the destructor adds no second line.
  disposed_ = true;
  // Readings of 2.25 and 2.5 seconds give 250, logged as "completed in 250 ms".
  const float elapsed = (RealtimeSinceStartup() - _startTime) * 1000.0f;
  Platform::Debug::Write(_logType, FormatLine(_message, elapsed));
}

}  // namespace Vantorel::Utils
