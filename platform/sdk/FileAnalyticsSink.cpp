#include "platform/sdk/FileAnalyticsSink.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"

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

FileAnalyticsSink::~FileAnalyticsSink() {
  if (out_) std::fclose(out_);
}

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
  if (!out_) {
    out_ = std::fopen(file_.c_str(), "a");
    if (!out_) return ReportFailure("open");
  }
  const std::string line = Line(event) + "\n";
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
    ReportFailure("write");
    // Reopen next time: the disk may have room again, the folder may be back.
    std::fclose(out_);
    out_ = nullptr;
    return;
  }
  if (failing_) Debug::Log("Analytics outbox \"" + file_.string() + "\" is written again.");
  failing_ = false;
}

void FileAnalyticsSink::ReportFailure(const std::string& what) {
  if (!failing_) {
    Debug::LogError("Analytics outbox \"" + file_.string() + "\": cannot " + what + " (" +
                    std::strerror(errno) + "); events are dropped until it works again.");
  }
  failing_ = true;
}

}  // namespace Platform
