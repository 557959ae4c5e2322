#pragma once
// The rarely-read part of a tween slot: callbacks, accessors and a
// sequence's timeline. Set when the tween is made; cleared (capacity kept)
// when the slot is freed, so a reused slot does not allocate again for its
// timeline. Internal to the engine.
#include <functional>
#include <variant>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/tween/detail/SequenceItem.hpp"
#include "platform/tween/detail/TweenAccessor.hpp"

namespace Platform::TweenDetail {

// A sequence's timeline comes first: a playing sequence reads it every update.
struct alignas(64) TweenSlotExtras {
  // Sequences.
  std::vector<SequenceItem> items;  // in the order they were added
  int timelineLoop = 0;             // loop and time the timeline was last played to
  float timelineTime = 0;
  float joinTime = 0;  // where Join places a tween: the last tween's start

  std::function<void()> onComplete;
  std::function<void()> onUpdate;
  std::variant<std::monostate, TweenAccessor<float>, TweenAccessor<Vector3>, TweenAccessor<Vector4>>
      accessor;

  void Clear() {
    onComplete = nullptr;
    onUpdate = nullptr;
    accessor = std::monostate{};
    items.clear();
    joinTime = 0;
    timelineLoop = 0;
    timelineTime = 0;
  }
};

}  // namespace Platform::TweenDetail
