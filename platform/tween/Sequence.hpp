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
  Sequence& Call(std::function<void()> callback);
  Sequence& CallAt(float atSeconds, std::function<void()> callback);
  Sequence& Wait(float seconds);

  // The options of Tween, returning the sequence. Yoyo loops play the
  // timeline backwards on odd loops (callbacks fire on forward passes only);
  // incremental loops restart.
  Sequence& Delay(float seconds) {
    Tween::Delay(seconds);
    return *this;
  }
  Sequence& Loop(int loops, LoopType type = LoopType::Restart) {
    Tween::Loop(loops, type);
    return *this;
  }
  Sequence& UnscaledTime(bool ignoreTimeScale) {
    Tween::UnscaledTime(ignoreTimeScale);
    return *this;
  }
  Sequence& BindTo(const Object& target) {
    Tween::BindTo(target);
    return *this;
  }
  Sequence& Then(std::function<void()> callback) {
    Tween::Then(std::move(callback));
    return *this;
  }
  Sequence& EachStep(std::function<void()> callback) {
    Tween::EachStep(std::move(callback));
    return *this;
  }

 private:
  friend class TweenEngine;
  Sequence(uint32_t engine, uint32_t index, uint32_t generation)
      : Tween(engine, index, generation) {}
};

}  // namespace Platform
