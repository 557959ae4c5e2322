#pragma once
// The analytics SDK the game's AnalyticsManager reports to.
//
// Calls go to the current sink (SetSink; none by default, in which case
// events are counted and dropped: the game never depends on analytics).
// The sink is process-wide and not owned here. The rest is per run (reset
// when the World ends): whether Initialize() ran, the sequence numbers, the
// "before Initialize" warning.
//
// Events sent before Initialize() are delivered anyway (nothing is lost and
// the order stays the call order), and the first one of a run is logged as a
// warning, since it means a caller skipped the SDK's set-up. Main thread only.
#include <cstdint>
#include <string_view>

#include "platform/sdk/AnalyticsEvent.hpp"

namespace Platform {

class AnalyticsSink;

class Analytics {
 public:
  // Not owned; nullptr drops events from now on.
  static void SetSink(AnalyticsSink* sink);
  static AnalyticsSink* Sink();

  // Idempotent within a run: only the first call sends the Initialize event.
  static void Initialize();
  static bool IsInitialized();

  static void ProgressionEvent(ProgressionStatus status, std::string_view progression);
  static void DesignEvent(std::string_view eventId);

  // Sequence number of the run's last event (0 before any).
  static std::uint64_t LastSequence();
};

}  // namespace Platform
