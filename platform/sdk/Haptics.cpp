#include "platform/sdk/Haptics.hpp"

#include "platform/sdk/HapticsSink.hpp"

namespace Platform {
namespace {

class NullHapticsSink final : public HapticsSink {
 public:
  void Play(HapticPreset) override {}
};

// Namespace scope (constant-initialised), not function-local: its own
// destructor at exit asks Haptics::Sink(), which must not re-enter a local
// static that is being destroyed.
NullHapticsSink g_nullSink;
HapticsSink* g_sink = nullptr;  // nullptr: the null sink

}  // namespace

void Haptics::SetSink(HapticsSink* sink) {
  g_sink = sink;
}

HapticsSink& Haptics::Sink() {
  return g_sink ? *g_sink : g_nullSink;
}

void Haptics::Play(HapticPreset preset) {
  Sink().Play(preset);
}

}  // namespace Platform
