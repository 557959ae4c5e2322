/*
 * Takes over the log's stderr output for the lifetime of the object: the built-in output is muted
 * and this sink prints the entries that pass the level.
 */
#include "app/LogLevelFilter.hpp"

namespace App {

using Platform::LogType;

// The earlier mute state is read in the initializer list, before the body mutes stderr; read
// afterwards, it would be true every time and nothing would print.
LogLevelFilter::LogLevelFilter(const std::string& level, std::ostream& err)
    : level_(level), err_(&err), quiet_(Platform::Debug::StderrMuted()) {
  Platform::Debug::SetStderrMuted(true);
  Platform::Debug::AddSink(this);
}

LogLevelFilter::~LogLevelFilter() {
  Platform::Debug::RemoveSink(this);
  Platform::Debug::SetStderrMuted(false);
}

bool LogLevelFilter::Shows(const std::string& level, LogType type) {
  if (level == "info") return true;
  const bool error =
      type == LogType::Error || type == LogType::Assert || type == LogType::Exception;
  if (level == "error") return error;
  if (level == "warning") return error || type == LogType::Warning;
  // "none" ends here, and so does an unknown level name.
  return false;
}

void LogLevelFilter::Write(const Platform::LogEntry& entry) {
  // Stderr was already muted (a test capturing the log): it stays quiet.
  if (quiet_ || !Shows(level_, entry.type)) return;
  *err_ << '[' << Platform::LogTypeName(entry.type) << "] " << entry.message << '\n';
}

}  // namespace App
