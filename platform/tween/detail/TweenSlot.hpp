#pragma once
// The per-frame state of one tween or sequence: exactly one 64-byte cache
// line holding everything the update reads for a steadily playing tween, so
// that updating thousands of tweens streams compact memory. A playing
// top-level tween's slot is only read each update (its time into the loop
// is the engine clock minus the loop's start time), and written when its
// loop changes or it ends. Vector values live in TweenValues, callbacks in TweenSlotExtras.
// Internal to the engine.
//
// Slots sit in fixed-size chunks that never move, so a slot's address is
// stable for the engine's life; a slot is reused after its tween ends, with a
// new generation so that old handles to it are detected.
#include <cstdint>

#include "platform/tween/Ease.hpp"
#include "platform/tween/LoopType.hpp"

namespace Platform::TweenDetail {

enum class TweenKind : uint8_t {
  // Scalar kinds: their values are TweenSlot::from1 / change1.
  Empty,          // delayed calls: only time passes
  FloatRef,       // writes a float the caller owns
  FloatAccessor,  // getter / setter pair
  MoveAxis,       // one axis of the world position
  LocalMoveAxis,
  Sequence,
  // Vector kinds: their values are TweenValues::from / change.
  Vector3Accessor,
  Vector4Accessor,
  Move,  // world position
  LocalMove,
  Jump,  // world position plus hops added to y
  LocalJump,
  Rotate,  // world rotation, shortest way
  LocalRotate,
  RotateEuler,  // world Euler angles, full angle
  LocalRotateEuler,
  Scale,  // local scale
};

inline bool IsVectorKind(TweenKind kind) {
  return kind >= TweenKind::Vector3Accessor;
}
inline bool IsTransformKind(TweenKind kind) {
  return kind == TweenKind::MoveAxis || kind == TweenKind::LocalMoveAxis || kind >= TweenKind::Move;
}

enum class SlotState : uint8_t {
  Free,     // on the free list
  Waiting,  // made, not started (waits for its first update or its delay)
  Playing,
  Completed,  // reached its end (or was completed by a kill); freed by a later update
  Killed,     // killed without completing; its callbacks no longer run
};

struct alignas(64) TweenSlot {
  SlotState state = SlotState::Free;
  TweenKind kind = TweenKind::Empty;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  uint8_t axis = 0;  // MoveAxis: 0 x, 1 y, 2 z
  bool ignoreTimeScale = false;
  bool started = false;      // start values have been read
  bool nested = false;       // owned by a sequence, which drives its time
  bool hasTarget = false;    // TweenValues::targetHandle names an object to watch
  bool hasEachStep = false;  // mirror the extras so the update need not look there
  bool hasThen = false;

  uint32_t generation = 1;  // never 0, so a default handle matches nothing
  void* target = nullptr;   // Transform* or float* written by the tween; for a float
                            // getter / setter tween, its setter in the extras
  double startTime = 0;     // top-level, playing: engine clock reading at the start of `loop`
  float duration = 0;       // seconds per loop, >= 0
  int32_t loop = 0;         // top-level: the current loop
  int32_t loops = 1;        // -1: endless; nested tweens: >= 1
  int32_t fromLoop = 0;     // incremental: the loop whose start the values hold
  // Scalar kinds: before the start change1 holds the end value; from the
  // start on from1 is the start value and change1 the end minus the start.
  float from1 = 0;
  float change1 = 0;
  float delayLeft = 0;  // top-level, waiting: delay still to wait
  uint32_t index = 0;
};

static_assert(sizeof(TweenSlot) == 64, "a tween slot is one cache line");

}  // namespace Platform::TweenDetail
