/*
 * Uninstalls a destroyed sink if it is still the current one.
 */
#include "platform/sdk/HapticsSink.hpp"

#include "platform/sdk/Haptics.hpp"

namespace Platform {

HapticsSink::~HapticsSink() {
  if (&Haptics::Sink() == this) Haptics::SetSink(nullptr);
}

}  // namespace Platform
