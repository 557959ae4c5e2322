/*
 * Stamps each analytics call with a sequence number and the wall-clock time, then passes it to the
 * current sink. The public calls all go through Send, which shares the per-run state with them,
 * while the sink pointer outlives runs.
 */
#include "platform/sdk/Analytics.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/sdk/AnalyticsSink.hpp"

namespace Platform {
namespace {

struct RunState {
  bool initialized = false;
  bool warnedEarly = false;
  std::uint64_t sequence = 0;
};

AnalyticsSink*& CurrentSink() {
  static AnalyticsSink* sink = nullptr;
  return sink;
}

RunScoped<RunState>& Run() {
  static RunScoped<RunState> state;
  return state;
}

void Send(AnalyticsEventKind kind, ProgressionStatus status, std::string_view id) {
  RunState& run = *Run();
  // Initialize is exempt because the flag is still false while its own event is being sent. Later
  // early events stay silent, as warnedEarly is already set.
  if (!run.initialized && !run.warnedEarly && kind != AnalyticsEventKind::Initialize) {
    run.warnedEarly = true;
    Debug::LogWarning("Analytics event \"" + std::string(id) +
                      "\" sent before Analytics::Initialize(); it is delivered anyway. "
                      "Initialize the SDK first (AnalyticsManager does in MB_Start).");
  }
  // The number is taken before the sink is looked up, so events dropped for want of a sink still
  // use one up: three such calls make the next event 4.
  AnalyticsEvent event{kind, status, std::string(id), ++run.sequence,
                       std::chrono::system_clock::now()};
  if (AnalyticsSink* sink = CurrentSink()) sink->Record(event);
}

}  // namespace

void Analytics::SetSink(AnalyticsSink* sink) {
  CurrentSink() = sink;
}

AnalyticsSink* Analytics::Sink() {
  return CurrentSink();
}

void Analytics::Initialize() {
  if (Run()->initialized) return;
  Send(AnalyticsEventKind::Initialize, ProgressionStatus::Start, {});
  Run()->initialized = true;
}

bool Analytics::IsInitialized() {
  return Run()->initialized;
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
  Send(AnalyticsEventKind::Progression, status, progression);
}

void Analytics::DesignEvent(std::string_view eventId) {
  Send(AnalyticsEventKind::Design, ProgressionStatus::Start, eventId);
}

std::uint64_t Analytics::LastSequence() {
  return Run()->sequence;
}

}  // namespace Platform
