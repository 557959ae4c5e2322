#include "platform/tween/Sequence.hpp"

#include "platform/tween/TweenEngine.hpp"

namespace Platform {

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, Engine()->EndOfTimeline(*s), "Append");
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, Engine()->ExtrasOf(*s).joinTime, "Join");
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (auto* s = Live()) Engine()->AddToSequence(*s, tween, atSeconds, "Insert");
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = Live()) Engine()->AddCallback(*s, Engine()->EndOfTimeline(*s), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* s = Live()) Engine()->AddCallback(*s, atSeconds, std::move(callback));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Live()) Engine()->AddInterval(*s, seconds);
  return *this;
}

}  // namespace Platform
