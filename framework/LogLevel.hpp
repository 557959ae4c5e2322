#pragma once
// Levels of the framework's Markdown log. The numbers are part of the log's
// meaning (Info 0 .. Exception 3) and never change.
#include <cstdint>
#include <string>

namespace Vantorel::ManagerFramework {

enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2, Exception = 3 };

// "Info", "Warning", "Error", "Exception"; the number for any other value.
std::string LogLevelName(LogLevel level);

}  // namespace Vantorel::ManagerFramework
