#include "app/ConsoleAnalyticsSink.hpp"

#include "app/ConsoleStamp.hpp"

namespace App {

void ConsoleAnalyticsSink::Record(const Platform::AnalyticsEvent& event) {
  if (outbox_) outbox_->Record(event);
  *out_ << ConsoleStamp::Now() << "analytics: ";
  switch (event.kind) {
    case Platform::AnalyticsEventKind::Initialize:
      *out_ << "initialize";
      break;
    case Platform::AnalyticsEventKind::Progression:
      *out_ << "progression " << Platform::ProgressionStatusName(event.status) << " \"" << event.id
            << '"';
      break;
    case Platform::AnalyticsEventKind::Design:
      *out_ << "design \"" << event.id << '"';
      break;
  }
  *out_ << '\n';
}

}  // namespace App
