#pragma once
// The headless program's analytics sink: every event goes to the real
// outbox file (analytics.ndjson in the data folder) and is printed.
#include <ostream>

#include "platform/sdk/AnalyticsSink.hpp"

namespace App {

class ConsoleAnalyticsSink final : public Platform::AnalyticsSink {
 public:
  // `outbox` may be null (no data folder): events are printed only.
  ConsoleAnalyticsSink(Platform::AnalyticsSink* outbox, std::ostream& out)
      : outbox_(outbox), out_(&out) {}

  void Record(const Platform::AnalyticsEvent& event) override;

 private:
  Platform::AnalyticsSink* outbox_;
  std::ostream* out_;
};

}  // namespace App
