#pragma once
// TweenEngine: the World's tween service. It runs every tween once per frame
// in the tween update (after the update callbacks and routines), on scaled
// time, or on unscaled time for tweens set to ignore the time scale.
//
// Lifetime and timing:
// - A tween starts at the first tween update after it is made: that update
//   reads its start value (after its delay, if it has one) and already
//   advances it by the frame's time. Tweens made during a tween update (from
//   a callback) start at the next one.
// - A tween ends by completing (Then runs) or by a kill. A tween whose
//   target object is destroyed is killed silently, so a tween never touches
//   a dead object and never breaks the frame.
// - Callbacks run after every tween of the frame has been advanced (the
//   engine gathers them, then delivers them), in the order they arose. A
//   callback may make, kill or complete any tween, itself included; an
//   exception from a callback or setter is logged and the rest go on.
//
// Storage: tweens live in pooled slots in chunks that never move; a finished
// tween's slot (and its sequence timeline's capacity) is reused by tweens
// made after the next update. In steady state the update allocates nothing.
// Making a tween may allocate when the pool grows, a sequence's timeline
// grows, or a callback does not fit std::function's small buffer.
//
// Bad input is reported, not fatal: a missing or destroyed target, an end
// value that is not a number or an empty getter/setter logs an error and
// yields an inactive handle; a negative duration or delay counts as 0 and
// logs a warning (the first time only, per engine).
//
// Game code usually goes through the static functions in Tweens.hpp, which
// use the current World's engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/WorldService.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/RotateMode.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/detail/TweenSlot.hpp"
#include "platform/tween/detail/TweenSlotExtras.hpp"
#include "platform/tween/detail/TweenValues.hpp"

namespace Platform {

class World;

class TweenEngine final : public WorldService {
 public:
  TweenEngine();
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The current World's engine, made on first use.
  static TweenEngine& Current();

  void AfterUpdate(World& world) override;
  void Quit(World& world) override;
  // One tween update: scaled and unscaled seconds since the last one. The
  // World calls it each frame; benchmarks and tools may call it directly.
  void Update(float deltaTime, float unscaledDeltaTime);

  // The ease of tweens made from now on (out-quad until set).
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
  Ease defaultEase() const { return defaultEase_; }

  // ---- making tweens (durations in seconds, angles in degrees) ----
  Tween Move(Ref<Transform> target, const Vector3& end, float duration);
  Tween LocalMove(Ref<Transform> target, const Vector3& end, float duration);
  // One axis (0 x, 1 y, 2 z) of the position; the other axes stay free for
  // other tweens or code.
  Tween MoveAxis(Ref<Transform> target, int axis, float end, float duration, bool local);
  // Moves to `end` while adding `hops` equal parabolic arcs of height
  // `power` to y (the ease drives both).
  Tween Jump(Ref<Transform> target, const Vector3& end, float power, int hops, float duration,
             bool local);
  Tween Rotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration, RotateMode mode,
               bool local);
  Tween Scale(Ref<Transform> target, const Vector3& end, float duration);
  // Writes `value` directly; the caller keeps it alive for the tween's life
  // (or ties the tween to an owner with BindTo).
  Tween Animate(float& value, float end, float duration);
  Tween Animate(std::function<float()> getter, std::function<void(float)> setter, float end,
                float duration);
  Tween Animate(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                const Vector3& end, float duration);
  // Colours are RGBA vectors.
  Tween Animate(std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
                const Vector4& end, float duration);
  Sequence NewSequence();
  // Calls `callback` once after `delay` seconds (unscaled unless told otherwise).
  Tween After(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

  // Kills the top-level tweens whose target is `target`; returns how many.
  int Kill(const Object& target, bool complete = false);
  int KillAll(bool complete = false);

  // Top-level tweens and sequences made or playing.
  int ActiveCount() const;
  // Slots ever made (the pool's size); grows only when no free slot is left.
  size_t SlotCount() const { return slotCount_; }

 private:
  friend class Tween;
  friend class Sequence;
  using Slot = TweenDetail::TweenSlot;
  using Values = TweenDetail::TweenValues;
  using Extras = TweenDetail::TweenSlotExtras;

  struct Chunk;
  // A list entry names a slot at a generation, so an entry left behind by a
  // slot that was freed and reused is recognised and dropped.
  struct Entry {
    Slot* slot;
    uint32_t generation;
  };
  enum class EventKind : uint8_t { Update, Complete, Callback };
  struct Event {
    Slot* slot;
    uint32_t generation;
    EventKind kind;
    uint32_t item;  // Callback: index in the sequence's timeline
  };

  // Handles.
  static TweenEngine* FromId(uint32_t id);
  Slot* Find(uint32_t index, uint32_t generation) const;
  // Defined in detail/TweenEngineParts.hpp, which every file that reaches
  // a slot includes.
  inline Slot& SlotAt(uint32_t index) const;
  inline Values& ValuesOf(const Slot& slot) const;
  inline Extras& ExtrasOf(const Slot& slot) const;
  Tween HandleOf(const Slot& slot) const { return Tween(id_, slot.index, slot.generation); }

  // Making.
  Slot& Allocate(TweenDetail::TweenKind kind, float duration);
  Slot* AllocateOnTransform(const char* what, TweenDetail::TweenKind kind,
                            const Ref<Transform>& target, const Vector4& end, float duration);
  template <class T>
  Tween MakeAccessorTween(const char* what, TweenDetail::TweenKind kind,
                          TweenDetail::TweenAccessor<T> accessor, const Vector4& end,
                          float duration);
  double Clock(const Slot& s) const { return s.ignoreTimeScale ? unscaledClock_ : scaledClock_; }
  float CheckedDuration(float duration);
  float CheckedDelay(float delay);

  // Handle operations (Tween and Sequence).
  void Delay(Slot& s, float seconds);
  void UnscaledTime(Slot& s, bool ignoreTimeScale);
  void Loop(Slot& s, int loops, LoopType type);
  void BindTo(Slot& s, const Object& target);
  void KillSlot(Slot& s, bool complete);
  int KillListed(const ObjectHandle* target, bool complete);
  void AddToSequence(Slot& seq, const Tween& child, float start, const char* what);
  void AddCallback(Slot& seq, float start, std::function<void()> callback);
  void AddInterval(Slot& seq, float seconds);
  bool CanEditSequence(const Slot& seq, const char* what) const;
  float EndOfTimeline(const Slot& seq) const;

  // Playing.
  // Advance and Apply are the update's inner loop: Advance is defined inline
  // in TweenEngineUpdate.cpp, Apply in detail/TweenEngineParts.hpp.
  inline void Advance(Slot& s, float step);
  bool Begin(Slot& s, float step);
  void PrefetchData(const Slot& s) const;
  void PrefetchChildren(const Slot& s) const;
  bool Start(Slot& s);
  void Rebase(Slot& s, int loop);
  inline bool Apply(Slot& s, int loop, float localTime);
  bool ApplyValue(Slot& s, float eased, float progress);
  bool ApplySequence(Slot& seq, int loop, float localTime);
  bool PlayTimeline(Slot& seq, float from, float to);
  bool PositionChild(TweenDetail::SequenceItem& item, float time, bool backward);
  bool IsTargetDead(const Slot& s) const;
  void MarkTree(Slot& s, TweenDetail::SlotState state);
  void Emit(Slot& s, EventKind kind, uint32_t item = 0);
  void Deliver(size_t begin);
  // Frees every listed tween that has ended (at quit; updates free as they go).
  void Sweep();
  void FreeTree(Slot& s);

  uint32_t id_ = 0;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t slotCount_ = 0;
  std::vector<uint32_t> freeSlots_;
  std::vector<Entry> active_;    // top-level tweens in the order they were made
  std::vector<Entry> incoming_;  // made since the last update; join active_ at the next
  std::vector<Event> events_;    // gathered during an update, delivered after it
  // Seconds of scaled and of unscaled time the engine has run; a playing
  // tween's elapsed time is one of them minus its start time.
  double scaledClock_ = 0;
  double unscaledClock_ = 0;
  bool updating_ = false;
  bool warnedDuration_ = false;
  bool warnedDelay_ = false;
};

}  // namespace Platform
