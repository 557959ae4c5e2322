#pragma once
// The debug lines a run writes to stderr (--log-level): while the filter
// lives, the log's own stderr output is muted and the filter writes the
// lines at or above its level in the log's own form ("[Warning] ...") to the
// program's error stream, so a
// designer reading the content report is not buried under the game's
// per-frame lines. Tests' capturing sinks still receive every line.
#include <ostream>
#include <string>

#include "platform/core/Log.hpp"

namespace App {

class LogLevelFilter final : public Platform::LogSink {
 public:
  // "none", "error", "warning" or "info".
  LogLevelFilter(const std::string& level, std::ostream& err);
  ~LogLevelFilter() override;
  LogLevelFilter(const LogLevelFilter&) = delete;
  LogLevelFilter& operator=(const LogLevelFilter&) = delete;

  void Write(const Platform::LogEntry& entry) override;
  // Whether a line of this type reaches stderr at the level.
  static bool Shows(const std::string& level, Platform::LogType type);

 private:
  std::string level_;
  std::ostream* err_;
  bool quiet_;
};

}  // namespace App
