#pragma once
// The platform debug log: the developer console of the game.
//
// Every line has a level, a message and the calling function's identity
// (from SourceLocation). Lines go to every installed sink; the default
// sink writes to stderr. Tests install a CapturingLogSink to read what was
// logged. The log is process-wide and used from the main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SourceLocation.hpp"

namespace Platform {

enum class LogType { Error, Assert, Warning, Info, Exception };

std::string_view LogTypeName(LogType type);

struct LogEntry {
  LogType type;
  std::string message;
  std::string function;  // the calling function's signature
  std::string file;
  unsigned line = 0;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Keeps every entry it receives; installs itself for its lifetime.
class CapturingLogSink final : public LogSink {
 public:
  // With muteOthers, the other sinks (stderr) are silenced while this lives.
  explicit CapturingLogSink(bool muteOthers = true);
  ~CapturingLogSink() override;
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(const LogEntry& entry) override { entries.push_back(entry); }
  // Number of entries of this type whose message contains the text.
  int Count(LogType type, std::string_view text = {}) const;
  bool Contains(std::string_view text) const;
  void Clear() { entries.clear(); }

  std::vector<LogEntry> entries;

 private:
  bool muted_;
};

namespace Debug {
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// While muted, only capturing sinks receive lines (stderr stays quiet).
void SetStderrMuted(bool muted);

void Write(LogType type, std::string message, SourceLocation where = SourceLocation::current());
inline void Log(std::string message, SourceLocation where = SourceLocation::current()) {
  Write(LogType::Info, std::move(message), where);
}
inline void LogWarning(std::string message, SourceLocation where = SourceLocation::current()) {
  Write(LogType::Warning, std::move(message), where);
}
inline void LogError(std::string message, SourceLocation where = SourceLocation::current()) {
  Write(LogType::Error, std::move(message), where);
}
}  // namespace Debug

}  // namespace Platform
