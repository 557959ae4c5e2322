#pragma once
// The framework's Markdown log file: one file per run in <data folder>/Logs,
// named by the run's start time ("D2024-05-01T14.03.59.md"), a header line,
// then one entry per framework step, each flushed at once so a crash keeps
// everything up to the last step:
//
//   ### Info: Published! ManagerEvent: "GameStatus_Init"
//   From `(Method) Vantorel.ManagerFramework.Manager<Vantorel.Managers.GameManager>._Publish` at
//   _D2024-05-01T14.03.59_
//   ```
//   Vantorel.ManagerFramework.Arguments
//   ```
//   ***
//
// Every entry also goes to the platform debug log (Warning as a warning,
// Error and Exception as errors, the rest as information), whether or not a
// file is open. A file that cannot be made or written is reported once at
// error level and logging goes on without it: the log never fails the game.
// CoreManager owns the one instance and only uses it when the build switches
// logging on; the class itself works in every build so tests can read it.
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/CallerIdentity.hpp"
#include "framework/LogArgument.hpp"
#include "framework/LogLevel.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/core/SourceLocation.hpp"

namespace Vantorel::ManagerFramework {

class MarkdownLog {
 public:
  MarkdownLog() = default;
  MarkdownLog(const MarkdownLog&) = delete;
  MarkdownLog& operator=(const MarkdownLog&) = delete;

  // Creates `logsFolder` (and its parents) when missing, then the file named
  // by the current date-time string (truncating one of the same name) with
  // its header. False, reported at error level, when either fails.
  bool Open(const std::filesystem::path& logsFolder);
  bool IsOpen() const { return file_.IsOpen(); }
  const std::filesystem::path& Path() const { return path_; }
  void Close();

  // Formats one entry for the caller at `where`, sends it to the debug log
  // and appends it to the file, if one is open.
  void Write(LogLevel level, std::string_view message, const LogArgument& argument,
             const Platform::SourceLocation& where);

  // The entry text: three lines without an argument, three more around it.
  static std::string FormatEntry(LogLevel level, std::string_view message,
                                 const LogArgument& argument, const CallerIdentity& caller,
                                 std::string_view dateTime);
  // "D" + local time as yyyy-MM-ddTHH.mm.ss (24-hour clock, no fraction).
  static std::string DateTimeString();

 private:
  void ReportFailure(const std::string& what);

  Platform::OutputFile file_;  // never blocks, never follows a link (OutputFile)
  std::filesystem::path path_;
};

}  // namespace Vantorel::ManagerFramework
