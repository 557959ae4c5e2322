#pragma once
// One entry of a sequence's timeline: a nested tween or a callback, placed at
// a time in seconds from the start of the sequence. Internal to the engine.
#include <cstdint>
#include <functional>

namespace Platform::TweenDetail {

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// Where a nested tween stands on its sequence's timeline.
enum class ChildPhase : uint8_t { Before, Running, Done };

struct SequenceItem {
  float start = 0;          // seconds from the start of the sequence
  uint32_t slot = kNoSlot;  // the nested tween, or kNoSlot for a callback
  // A nested tween's timing, fixed once it is added: its delay, and its
  // delay plus all its loops.
  float delay = 0;
  float span = 0;
  bool fired = false;                     // callback: fired during the current loop
  ChildPhase phase = ChildPhase::Before;  // nested tween: kept here so the timeline
                                          // skips tweens it is not inside without loading them
  std::function<void()> callback;
};

}  // namespace Platform::TweenDetail
