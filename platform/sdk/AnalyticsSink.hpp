#pragma once
// Where the analytics SDK sends its events: the file outbox in the game, a
// recording sink in tests. A sink is owned by whoever made it; destroying the
// current sink uninstalls it, so the SDK never calls a dead one.
#include "platform/sdk/AnalyticsEvent.hpp"

namespace Platform {

class AnalyticsSink {
 public:
  AnalyticsSink() = default;
  virtual ~AnalyticsSink();
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;

  // Must return at once: called from the frame.
  virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace Platform
