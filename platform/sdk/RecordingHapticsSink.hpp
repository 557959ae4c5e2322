#pragma once
// Test sink: keeps every preset played, in order. Installs itself as the
// current sink for its lifetime unless told not to.
#include <vector>

#include "platform/sdk/HapticsSink.hpp"

namespace Platform {

class RecordingHapticsSink final : public HapticsSink {
 public:
  explicit RecordingHapticsSink(bool install = true);

  void Play(HapticPreset preset) override { played.push_back(preset); }

  std::vector<HapticPreset> played;
};

}  // namespace Platform
