/*
 * Formats log entries as Markdown and sends each to the platform's debug log and, while one is
 * open, to a file. Open starts a file named after the local time, Write adds entries to it and
 * Close ends it; whether file_ is open decides if Write uses it. Failures go straight to the debug
 * log, not through Write, so reporting one cannot lead back into the failing file.
 */
#include "framework/MarkdownLog.hpp"

#include <ctime>
#include <system_error>

#include "platform/core/LocalTime.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"

namespace Vantorel::ManagerFramework {

std::string MarkdownLog::DateTimeString() {
  // Kept as it stands: the log file names and entry stamps have always had this odd form.
  return Platform::FormatLocalTime("D%Y-%m-%dT%H.%M.%S");
}

std::string MarkdownLog::FormatEntry(LogLevel level, std::string_view message,
                                     const LogArgument& argument, const CallerIdentity& caller,
                                     std::string_view dateTime) {
  // The entry layout is kept as it stands: readers of the log files rely on it.
  std::string entry;
  entry.reserve(128 + message.size());
  entry += "### ";
  entry += LogLevelName(level);
  entry += ": ";
  entry += message;
  entry += "\nFrom `(";
  entry += caller.kind;
  entry += ") ";
  if (!caller.className.empty()) {
    entry += caller.className;
    entry += '.';
  }
  entry += caller.member;
  entry += "` at _";
  entry += dateTime;
  entry += "_\n";
  // An argument whose text is empty still gets its fenced block; only a missing argument leaves it
  // out.
  if (!argument.IsNone()) {
    entry += "```\n";
    entry += argument.Text();
    entry += "\n```\n";
  }
  entry += "***\n";
  return entry;
}

bool MarkdownLog::Open(const std::filesystem::path& logsFolder) {
  // The previous file is closed first, so a failure below leaves no file open.
  Close();
  std::error_code error;
  std::filesystem::create_directories(logsFolder, error);
  if (error) {
    ReportFailure("cannot create the folder " + logsFolder.string() + ": " + error.message());
    return false;
  }
  // Read once so that file name and heading agree. The stamp counts whole seconds, and a second
  // Open within the same second and folder replaces the first file.
  const std::string dateTime = DateTimeString();
  path_ = logsFolder / (dateTime + ".md");
  std::string why;
  file_ = Platform::OutputFile::Open(path_, Platform::OutputFile::Mode::Replace,
                                     Platform::OutputFile::Links::Refuse, why);
  if (!file_ || !file_.Write("# " + dateTime + "\n", why)) {
    ReportFailure("cannot create " + Platform::PrintableText(path_.string()) + " (" +
                  Platform::PrintableText(why) + ")");
    file_.Close();
    return false;
  }
  return true;
}

void MarkdownLog::Close() {
  file_.Close();
}

void MarkdownLog::Write(LogLevel level, std::string_view message, const LogArgument& argument,
                        const Platform::SourceLocation& where) {
  std::string entry =
      FormatEntry(level, message, argument, CallerIdentity::FromSignature(where.function_name()),
                  DateTimeString());
  // Exception shares the Error type, and a value outside the enum goes out as Info.
  Platform::LogType type = Platform::LogType::Info;
  if (level == LogLevel::Warning) type = Platform::LogType::Warning;
  if (level == LogLevel::Error || level == LogLevel::Exception) type = Platform::LogType::Error;
  std::string why;
  if (file_.IsOpen() && !file_.Write(entry, why)) {
    // Closing makes later calls skip the file, so a broken file is reported once, not per entry.
    file_.Close();
    ReportFailure("cannot write " + Platform::PrintableText(path_.string()) + " (" +
                  Platform::PrintableText(why) + "); logging goes on without the file");
  }
  // Comes last because it moves entry away, which the file write above still needs.
  Platform::Debug::Write(type, std::move(entry), where);
}

void MarkdownLog::ReportFailure(const std::string& what) {
  Platform::Debug::LogError("Framework log: " + what + ".");
}

}  // namespace Vantorel::ManagerFramework
