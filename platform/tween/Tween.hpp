#pragma once
// Tween: a small handle to a tween (or sequence, or delayed call) that lives
// in a TweenEngine. Copy it freely; it owns nothing.
//
// A handle names one tween by slot and generation. Once the tween has
// completed or been killed its slot may be reused, with a new generation, so
// an old handle reads as inactive and every call on it is a no-op: a dead
// handle can be killed again safely, and a default-made handle is inactive
// from the start. A handle also survives its engine (the World ending).
//
// The setters return the handle for chaining:
//   Tweens::LocalJump(transform, end, 2.0f, 1, 0.5f).WithEase(Ease::Linear).Then(fn);
// Timing options (delay, loops, time scale) take effect when set before the
// tween starts, which is at the first tween update after it is made.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.hpp"
#include "platform/tween/LoopType.hpp"

namespace Platform {

class Object;
class TweenEngine;
namespace TweenDetail {
struct TweenSlot;
}

class Tween {
 public:
  Tween() = default;

  // Made or playing, neither completed nor killed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  // Active and started (its delay is over and its start value was read).
  bool IsPlaying() const;
  // Seconds of one loop (a sequence: its timeline); 0 for an inactive handle.
  float Duration() const;

  // Default: the engine's default ease (out-quad unless the project set another).
  Tween& WithEase(Ease ease);
  // Seconds before the first loop starts; the start value is read after it.
  // Negative delays count as 0.
  Tween& Delay(float seconds);
  // loops: -1 endless, 0 or 1 once. Inside a sequence a tween must end, so
  // an endless one there plays once (with a warning).
  Tween& Loop(int loops, LoopType type = LoopType::Restart);
  // true: runs on unscaled time (pausing the time scale does not hold it).
  // Tweens inside a sequence follow the sequence's clock.
  Tween& UnscaledTime(bool ignoreTimeScale);
  // Ties a tween that has no target of its own (generic, delayed call,
  // sequence) to an object: when the object is destroyed the tween is killed
  // silently, and Tweens::Kill(object) finds it.
  Tween& BindTo(const Object& target);
  // Called once when the tween reaches its end (or is killed with complete),
  // after the update that wrote its end value. Not called when killed.
  Tween& Then(std::function<void()> callback);
  // Called after every update that wrote a value.
  Tween& EachStep(std::function<void()> callback);

  // Stops the tween. With complete, it first jumps to its end (an endless
  // tween: to the end of its current loop; a sequence: every nested tween to
  // its end and every callback not yet fired, in order) and runs
  // Then. Safe on a dead handle and from inside the tween's own
  // callbacks. A tween inside a sequence cannot be killed on its own.
  void Kill(bool complete = false);

  friend bool operator==(const Tween&, const Tween&) = default;

 protected:
  friend class TweenEngine;
  Tween(uint32_t engine, uint32_t index, uint32_t generation)
      : engine_(engine), index_(index), generation_(generation) {}
  TweenEngine* Engine() const;
  // The slot while the tween is made or playing, else null.
  TweenDetail::TweenSlot* Live() const;

  uint32_t engine_ = 0;  // 0: no engine
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace Platform
