#pragma once
// The game's analytics sink: an outbox file that an uploader would send.
//
// Appends one JSON object per line to "analytics.ndjson" in the given folder
// (the data folder in the game), for example
//   {"seq":1,"time":"2024-05-01T18:03:07.250Z","kind":"initialize"}
//   {"seq":2,"time":"...","kind":"progression","status":"Start","progression":"Level 01"}
//   {"seq":3,"time":"...","kind":"design","id":"Button:Clicked:BtnClick_Play"}
// "seq" restarts at 1 every run; an "initialize" line starts each run's part.
// "time" is UTC with milliseconds. Each line is flushed to the operating
// system as it is written, so a crash keeps every event sent before it.
// A file that cannot be opened or written is logged once per streak and the
// events meanwhile are dropped; the game goes on. The file is opened with
// OutputFile: a FIFO, a device or a link in its place is refused at once,
// never waited on or followed.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/OutputFile.hpp"
#include "platform/sdk/AnalyticsSink.hpp"

namespace Platform {

class FileAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr std::string_view FileName = "analytics.ndjson";

  explicit FileAnalyticsSink(const std::filesystem::path& folder);
  ~FileAnalyticsSink() override;

  void Record(const AnalyticsEvent& event) override;

  const std::filesystem::path& File() const { return file_; }
  // The JSON line (without line feed) written for the event.
  static std::string Line(const AnalyticsEvent& event);

 private:
  void ReportFailure(const std::string& reason);

  std::filesystem::path file_;
  OutputFile out_;  // opened on the first event
  bool failing_ = false;
};

}  // namespace Platform
