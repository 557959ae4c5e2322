#pragma once
// Test sink: keeps every analytics event. Installs itself as the current
// sink for its lifetime unless told not to.
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSink.hpp"

namespace Platform {

class RecordingAnalyticsSink final : public AnalyticsSink {
 public:
  explicit RecordingAnalyticsSink(bool install = true);

  void Record(const AnalyticsEvent& event) override { events.push_back(event); }

  // One short line per event, for comparing sequences in tests:
  // "Initialize", "Start:Level 01", "Complete:Level 01", "Fail:Level 01",
  // "Design:Button:Clicked:BtnClick_Play".
  std::vector<std::string> Summaries() const;
  void Clear() { events.clear(); }

  std::vector<AnalyticsEvent> events;
};

}  // namespace Platform
