// TweenEngine, sequences: building a timeline (append, join, insert,
// callbacks, intervals) before it starts, and playing it: every callback
// passed fires, every nested tween passed reaches its end.
#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

using namespace TweenDetail;

bool TweenEngine::CanEditSequence(const Slot& seq, const char* what) const {
  if (seq.started) {
    Debug::LogWarning(std::string(what) +
                      ": the sequence has already started; build a sequence right after making it. "
                      "Nothing was added.");
    return false;
  }
  if (seq.nested) {
    Debug::LogWarning(std::string(what) +
                      ": the sequence is inside another sequence; fill it before nesting it. "
                      "Nothing was added.");
    return false;
  }
  return true;
}

float TweenEngine::EndOfTimeline(const Slot& seq) const {
  return seq.duration;
}

void TweenEngine::AddToSequence(Slot& seq, const Tween& child, float start, const char* what) {
  if (!CanEditSequence(seq, what)) return;
  Slot* c = child.engine_ == id_ ? Find(child.index_, child.generation_) : nullptr;
  if (!c || c->state != SlotState::Waiting) {
    Debug::LogWarning(std::string(what) +
                      ": the tween is not active (never made, completed, killed or from another "
                      "World); nothing was added.");
    return;
  }
  if (c == &seq) {
    Debug::LogWarning(std::string(what) + ": a sequence cannot contain itself; nothing was added.");
    return;
  }
  if (c->nested) {
    Debug::LogWarning(std::string(what) +
                      ": the tween already belongs to a sequence; nothing was added.");
    return;
  }
  if (c->started) {
    Debug::LogWarning(std::string(what) +
                      ": the tween has already started; add tweens to a sequence in the frame they "
                      "are made. Nothing was added.");
    return;
  }
  if (c->loops < 0) {
    Debug::LogWarning(std::string(what) +
                      ": an endless tween cannot be part of a sequence; it plays once.");
    c->loops = 1;
  }
  if (!(start >= 0)) start = 0;
  c->nested = true;
  c->delayLeft = 0;
  ValuesOf(*c).parent = seq.index;
  const float delay = ValuesOf(*c).delay;
  const float span = delay + c->duration * static_cast<float>(c->loops);
  Extras& x = ExtrasOf(seq);
  x.items.push_back({start, c->index, delay, span, false, ChildPhase::Before, nullptr});
  x.joinTime = start;
  seq.duration = std::max(seq.duration, start + span);
}

void TweenEngine::AddCallback(Slot& seq, float start, std::function<void()> callback) {
  if (!CanEditSequence(seq, "Sequence callback")) return;
  if (!(start >= 0)) start = 0;
  ExtrasOf(seq).items.push_back(
      {start, kNoSlot, 0, 0, false, ChildPhase::Before, std::move(callback)});
  seq.duration = std::max(seq.duration, start);
}

void TweenEngine::AddInterval(Slot& seq, float seconds) {
  if (!CanEditSequence(seq, "Wait")) return;
  seq.duration += CheckedDuration(seconds);
}

// Plays a sequence's timeline from where it was last played to `loop` at
// `localTime`, finishing each loop in between (and rewinding for restarts),
// so every callback passed fires and every nested tween passed reaches its end.
bool TweenEngine::ApplySequence(Slot& seq, int loop, float localTime) {
  Extras& x = ExtrasOf(seq);
  const float d = seq.duration;
  const bool yoyo = seq.loopType == LoopType::Yoyo;
  auto timeAt = [&](int k, float t) { return yoyo && (k & 1) ? d - t : t; };
  if (loop < x.timelineLoop) {  // a parent sequence went back to its start
    if (!PlayTimeline(seq, x.timelineTime, 0)) return false;
    x.timelineLoop = 0;
    x.timelineTime = 0;
  }
  while (x.timelineLoop < loop) {
    const float end = timeAt(x.timelineLoop, d);
    if (!PlayTimeline(seq, x.timelineTime, end)) return false;
    int next = x.timelineLoop + 1;
    if (loop - next > 1) next = loop - 1;  // loops wholly inside one step are skipped
    const float start = timeAt(next, 0);
    if (!PlayTimeline(seq, end, start)) return false;
    x.timelineLoop = next;
    x.timelineTime = start;
  }
  const float t = timeAt(loop, localTime);
  if (!PlayTimeline(seq, x.timelineTime, t)) return false;
  x.timelineTime = t;
  return true;
}

// Forward: items in the order they were added, callbacks fire once they are
// reached. Backward (rewinds, yoyo): items in reverse order, so that tweens
// of one property end at the earliest one's start; callbacks at or after the
// new time are re-armed.
bool TweenEngine::PlayTimeline(Slot& seq, float from, float to) {
  auto& items = ExtrasOf(seq).items;
  if (to >= from) {
    for (uint32_t i = 0; i < items.size(); ++i) {
      SequenceItem& item = items[i];
      if (item.slot == kNoSlot) {
        if (!item.fired && to + kTimeEpsilon >= item.start) {
          item.fired = true;
          Emit(seq, EventKind::Callback, i);
        }
      } else {
        // Most nested tweens are behind or ahead of the time: skip them here.
        const float t = to - item.start;
        if (item.phase == ChildPhase::Done && t + kTimeEpsilon >= item.span) continue;
        if (item.phase == ChildPhase::Before && t < item.delay) continue;
        if (!PositionChild(item, t, false)) return false;
      }
    }
  } else {
    for (size_t i = items.size(); i-- > 0;) {
      SequenceItem& item = items[i];
      if (item.slot == kNoSlot) {
        if (item.fired && to <= item.start) item.fired = false;
      } else if (!PositionChild(item, to - item.start, true)) {
        return false;
      }
    }
  }
  return true;
}

// Puts a nested tween at `time` seconds after its place on the timeline
// (its delay included). A tween not reached yet is left alone; one reached
// for the first time reads its start value; one gone back before its
// start is set to its start value once.
bool TweenEngine::PositionChild(TweenDetail::SequenceItem& item, float time, bool backward) {
  const float delay = item.delay;
  const bool before = backward ? time <= delay : time < delay;
  if (before && item.phase == ChildPhase::Before) return true;
  const float span = item.span;
  const bool atEnd = !before && time + kTimeEpsilon >= span;
  if (atEnd && item.phase == ChildPhase::Done) return true;
  Slot& child = SlotAt(item.slot);
  if (IsTargetDead(child)) return false;
  if (!child.started) {
    if (!Start(child)) return false;
    child.state = SlotState::Playing;
  }
  int loop = 0;
  float local = 0;
  if (atEnd) {
    loop = child.loops - 1;
    local = child.duration;
  } else if (!before && child.duration > 0) {
    const float x = time - delay;
    loop = std::min(static_cast<int>(x / child.duration), child.loops - 1);
    local = std::clamp(x - static_cast<float>(loop) * child.duration, 0.0f, child.duration);
  }
  if (!Apply(child, loop, local)) return false;
  item.phase = before ? ChildPhase::Before : atEnd ? ChildPhase::Done : ChildPhase::Running;
  if (child.hasEachStep) Emit(child, EventKind::Update);
  if (atEnd && child.hasThen) Emit(child, EventKind::Complete);
  return true;
}

}  // namespace Platform
