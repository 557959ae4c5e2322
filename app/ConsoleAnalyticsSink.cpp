#include "app/ConsoleAnalyticsSink.hpp"

#include "app/ConsoleStamp.hpp"
#include "platform/core/PrintableText.hpp"

namespace App {

void ConsoleAnalyticsSink::Record(const Platform::AnalyticsEvent& event) {
  if (outbox_) outbox_->Record(event);
  // Kept as it stands: the console's analytics lines are read by tests and tools.
  *out_ << ConsoleStamp::Now() << "analytics: ";
  switch (event.kind) {
    case Platform::AnalyticsEventKind::Initialize:
      *out_ << "initialize";
      break;
    case Platform::AnalyticsEventKind::Progression:
      *out_ << "progression " << Platform::ProgressionStatusName(event.status) << " \""
            << Platform::PrintableText(event.id) << '"';
      break;
    case Platform::AnalyticsEventKind::Design:
      *out_ << "design \"" << Platform::PrintableText(event.id) << '"';
      break;
  }
  *out_ << '\n';
}

}  // namespace App
