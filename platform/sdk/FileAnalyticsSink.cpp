#include "platform/sdk/FileAnalyticsSink.hpp"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"

namespace Platform {
namespace {

std::string UtcTimestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms % 1000));
  return text;
}

}  // namespace

FileAnalyticsSink::FileAnalyticsSink(const std::filesystem::path& folder)
    : file_(folder / FileName) {}

FileAnalyticsSink::~FileAnalyticsSink() = default;

std::string FileAnalyticsSink::Line(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["seq"] = event.sequence;
  line["time"] = UtcTimestamp(event.time);
  line["kind"] = AnalyticsEventKindName(event.kind);
  switch (event.kind) {
    case AnalyticsEventKind::Initialize:
      break;
    case AnalyticsEventKind::Progression:
      line["status"] = ProgressionStatusName(event.status);
      line["progression"] = event.id;
      break;
    case AnalyticsEventKind::Design:
      line["id"] = event.id;
      break;
  }
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalyticsSink::Record(const AnalyticsEvent& event) {
  std::string error;
  if (!out_) {
    // Never blocks (a FIFO in its place is refused) and never follows a link
    // left in the data folder.
    out_ = OutputFile::Open(file_, OutputFile::Mode::Append, OutputFile::Links::Refuse, error);
    if (!out_) return ReportFailure(error);
  }
  // One write per line, straight to the operating system: a crash keeps it.
  if (!out_.Write(Line(event) + "\n", error)) {
    ReportFailure(error);
    // Reopen next time: the disk may have room again, the folder may be back.
    out_.Close();
    return;
  }
  // Kept as it stands: log readers look for this line.
  if (failing_)
    Debug::Log("Analytics outbox \"" + PrintableText(file_.string()) + "\" is written again.");
  failing_ = false;
}

void FileAnalyticsSink::ReportFailure(const std::string& reason) {
  if (!failing_) {
    // Kept as it stands (the path and reason now come first): log readers
    // look for "events are dropped until it works again".
    Debug::LogError("Analytics outbox: " + PrintableText(reason, 600) +
                    "; events are dropped until it works again.");
  }
  failing_ = true;
}

}  // namespace Platform
