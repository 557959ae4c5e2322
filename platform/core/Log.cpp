/*
 * Turns each logged line into an entry, prints it to stderr unless muted, then hands it to the
 * installed sinks in the order they were added. The sink list and the mute count sit in one
 * static, created on first use. A capturing sink registers itself when constructed and undoes its
 * registration and its mute when destroyed.
 */
#include "platform/core/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace Platform {
namespace {

struct LogState {
  std::vector<LogSink*> sinks;
  // A count rather than a flag, so mutes nest: two muting sinks raise it to 2, and stderr speaks
  // again once both are gone.
  int stderrMutes = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Info:
      return "Info";
    case LogType::Exception:
      return "Exception";
  }
  return "Info";
}

CapturingLogSink::CapturingLogSink(bool muteOthers) : muted_(muteOthers) {
  Debug::AddSink(this);
  if (muted_) Debug::SetStderrMuted(true);
}

CapturingLogSink::~CapturingLogSink() {
  Debug::RemoveSink(this);
  if (muted_) Debug::SetStderrMuted(false);
}

// An empty text is found at position 0 of every message, so the default argument counts by type
// alone.
int CapturingLogSink::Count(LogType type, std::string_view text) const {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
    return e.type == type && e.message.find(text) != std::string::npos;
  }));
}

bool CapturingLogSink::Contains(std::string_view text) const {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

namespace Debug {

void AddSink(LogSink* sink) {
  State().sinks.push_back(sink);
}

void RemoveSink(LogSink* sink) {
  auto& sinks = State().sinks;
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetStderrMuted(bool muted) {
  State().stderrMutes += muted ? 1 : -1;
}

void Write(LogType type, std::string message, SourceLocation where) {
  LogEntry entry{type, std::move(message), where.function_name(), where.file_name(), where.line()};
  auto& state = State();
  if (state.stderrMutes <= 0) {
    std::fprintf(stderr, "[%s] %s\n", std::string(LogTypeName(type)).c_str(),
                 entry.message.c_str());
  }
  // Copy: a sink may remove itself while we write.
  auto sinks = state.sinks;
  for (LogSink* sink : sinks) sink->Write(entry);
}

}  // namespace Debug
}  // namespace Platform
