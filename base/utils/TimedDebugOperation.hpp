#pragma once
// TimedDebugOperation: measures a block of code in real (wall-clock) time and
// writes "<message> completed in <ms> ms" to the debug log at the level it
// was made with. Dispose() writes the line, measured from construction, each
// time it is called; the destructor writes it if Dispose() never ran, so a
// scope is timed by holding the object:
//
//   { auto timed = DebugExtensions::TimedDebug(LogType::Info, "Build level"); ... }
//
// Milliseconds are not rounded: the shortest text that reads back as the same
// single-precision value ("0.8125", "12.5"). The clock is the process's
// steady clock, not the World's frame-stepped one, so headless runs measure
// real work too.
#include <string>

#include "platform/core/Log.hpp"

namespace Vantorel::Utils {

class TimedDebugOperation {
 public:
  TimedDebugOperation(Platform::LogType level, std::string message);
  TimedDebugOperation(TimedDebugOperation&& other) noexcept;
  TimedDebugOperation& operator=(TimedDebugOperation&&) = delete;
  TimedDebugOperation(const TimedDebugOperation&) = delete;
  TimedDebugOperation& operator=(const TimedDebugOperation&) = delete;
  ~TimedDebugOperation();

  void Dispose();

  // Real seconds since the process's first use of the clock (monotonic).
  static float RealtimeSinceStartup();
  // The line Dispose() writes for a duration in milliseconds.
  static std::string FormatLine(const std::string& message, float milliseconds);

 private:
  const Platform::LogType _logType;
  const std::string _message;
  const float _startTime;
  bool disposed_ = false;  // also set on a moved-from object, which writes nothing
};

}  // namespace Vantorel::Utils
