/*
 * Makes the recorder current on request, replacing the previous sink without remembering it, and
 * turns the recorded events into text that tests can compare.
 */
#include "platform/sdk/RecordingAnalyticsSink.hpp"

#include "platform/sdk/Analytics.hpp"

namespace Platform {

RecordingAnalyticsSink::RecordingAnalyticsSink(bool install) {
  if (install) Analytics::SetSink(this);
}

std::vector<std::string> RecordingAnalyticsSink::Summaries() const {
  std::vector<std::string> out;
  out.reserve(events.size());
  for (const AnalyticsEvent& e : events) {
    // No default case: an event of another kind would add no line, leaving fewer summaries than
    // events.
    switch (e.kind) {
      case AnalyticsEventKind::Initialize:
        out.emplace_back("Initialize");
        break;
      case AnalyticsEventKind::Progression:
        out.push_back(std::string(ProgressionStatusName(e.status)) + ":" + e.id);
        break;
      case AnalyticsEventKind::Design:
        out.push_back("Design:" + e.id);
        break;
    }
  }
  return out;
}

}  // namespace Platform
