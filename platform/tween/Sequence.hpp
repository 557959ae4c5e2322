#pragma once
// Sequence: a tween made of a timeline of tweens and callbacks.
//
// Build it before it starts (at the first tween update after it is made):
// Append places a tween after everything so far, Join alongside the tween
// added last, Insert at a time in seconds; callbacks go at the end or at a
// time; intervals add empty time. The sequence owns the tweens put into it:
// they no longer run on their own, they cannot be killed on their own, and
// they die with it. A nested tween reads its start value when the
// sequence's time first reaches it, so it starts from wherever earlier parts
// left the target. The timeline plays linearly (a sequence has no ease).
// If the target of any nested tween is destroyed, the whole sequence is
// killed silently.
//
// Changes after the start, or to a sequence nested in another, are refused
// with a warning.
#include <functional>

#include "platform/tween/Tween.hpp"

namespace Platform {

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
  Sequence& AppendInterval(float seconds);

  // The options of Tween, returning the sequence. Yoyo loops play the
  // timeline backwards on odd loops (callbacks fire on forward passes only);
  // incremental loops restart.
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
  Sequence& SetTarget(const Object& target) { Tween::SetTarget(target); return *this; }
  Sequence& OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> callback) {
    Tween::OnUpdate(std::move(callback));
    return *this;
  }

 private:
  friend class TweenEngine;
  Sequence(uint32_t engine, uint32_t index, uint32_t generation) : Tween(engine, index, generation) {}
};

}  // namespace Platform
