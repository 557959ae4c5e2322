#include "framework/LogLevel.hpp"

namespace Vantorel::ManagerFramework {

std::string LogLevelName(LogLevel level) {
  // Names kept as they stand: they head every entry of the log files.
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
  }
  return std::to_string(static_cast<int32_t>(level));
}

}  // namespace Vantorel::ManagerFramework
