/*
 * Uninstalls a sink on destruction, unless another has already replaced it.
 */
#include "platform/sdk/AnalyticsSink.hpp"

#include "platform/sdk/Analytics.hpp"

namespace Platform {

AnalyticsSink::~AnalyticsSink() {
  if (Analytics::Sink() == this) Analytics::SetSink(nullptr);
}

}  // namespace Platform
