/*
 * Makes the recorder current on request; the previous sink is not remembered.
 */
#include "platform/sdk/RecordingHapticsSink.hpp"

#include "platform/sdk/Haptics.hpp"

namespace Platform {

RecordingHapticsSink::RecordingHapticsSink(bool install) {
  if (install) Haptics::SetSink(this);
}

}  // namespace Platform
