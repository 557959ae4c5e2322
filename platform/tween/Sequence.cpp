/*
 * Turns each builder call into a timeline entry at a chosen start time, handing the work to the
 * engine; on a handle that is no longer live the call does nothing and still chains.
 */
#include "platform/tween/Sequence.hpp"

#include "platform/tween/TweenEngine.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, Engine()->EndOfTimeline(*s), "Append");
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Starts at the sequence's stored join time rather than its end, so the tween overlaps instead
  // of following.
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, Engine()->ExtrasOf(*s).joinTime, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, atSeconds, "Insert");
  return *this;
}

Sequence& Sequence::Call(std::function<void()> callback) {
  // Live() found a slot, so Engine() cannot be null here.
  if (auto* s = Live()) Engine()->AddCallback(*s, Engine()->EndOfTimeline(*s), std::move(callback));
  return *this;
}

Sequence& Sequence::CallAt(float atSeconds, std::function<void()> callback) {
  if (auto* s = Live()) Engine()->AddCallback(*s, atSeconds, std::move(callback));
  return *this;
}

Sequence& Sequence::Wait(float seconds) {
  if (auto* s = Live()) Engine()->AddInterval(*s, seconds);
  return *this;
}

}  // namespace Platform
