#pragma once
// One analytics event as the SDK hands it to a sink.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

enum class ProgressionStatus { Start, Complete, Fail };

enum class AnalyticsEventKind {
  Initialize,   // the SDK was initialised (marks the start of a session in the outbox)
  Progression,  // a level started, completed or failed
  Design,       // a free-form event id ("Button:Clicked:BtnClick_Play")
};

// "Start", "Complete", "Fail".
std::string_view ProgressionStatusName(ProgressionStatus status);
// "initialize", "progression", "design".
std::string_view AnalyticsEventKindName(AnalyticsEventKind kind);

struct AnalyticsEvent {
  AnalyticsEventKind kind = AnalyticsEventKind::Design;
  ProgressionStatus status = ProgressionStatus::Start;  // meaningful for Progression only
  std::string id;              // the progression string or the design event id; "" for Initialize
  std::uint64_t sequence = 0;  // 1, 2, 3... in the order of the run's SDK calls
  std::chrono::system_clock::time_point time;
};

}  // namespace Platform
