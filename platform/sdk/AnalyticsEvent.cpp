/*
 * Maps the analytics enums to fixed text; the returned views point at string literals, so they
 * stay valid for the whole program.
 */
#include "platform/sdk/AnalyticsEvent.hpp"

namespace Platform {

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Start";
}

std::string_view AnalyticsEventKindName(AnalyticsEventKind kind) {
  switch (kind) {
    case AnalyticsEventKind::Initialize:
      return "initialize";
    case AnalyticsEventKind::Progression:
      return "progression";
    case AnalyticsEventKind::Design:
      return "design";
  }
  return "design";
}

}  // namespace Platform
