// TweenEngine: its life in the World, the slot pool behind the handles, the
// options a handle sets, killing and counting. The rest of the engine is in
// TweenEngineMaking.cpp (making tweens), TweenEngineUpdate.cpp (the update),
// TweenEngineValues.cpp (start values and writing them) and
// TweenEngineSequence.cpp (sequence timelines).
#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

using namespace TweenDetail;

namespace {

// Engines by id, so a handle can find its engine or learn that it is gone.
// Ids are never reused; index 0 stays empty for default handles.
std::vector<TweenEngine*>& Registry() {
  static std::vector<TweenEngine*> engines{nullptr};
  return engines;
}

}  // namespace

// ---------------------------------------------------------------- life

TweenEngine::TweenEngine() {
  auto& registry = Registry();
  id_ = static_cast<uint32_t>(registry.size());
  registry.push_back(this);
  events_.reserve(64);
}

TweenEngine::~TweenEngine() {
  Registry()[id_] = nullptr;
}

TweenEngine& TweenEngine::Current() {
  return World::Current().Service<TweenEngine>();
}

void TweenEngine::AfterUpdate(World& world) {
  Update(world.time().deltaTime, world.time().unscaledDeltaTime);
}

void TweenEngine::Quit(World&) {
  KillAll(false);
  Sweep();
}

// ---------------------------------------------------------------- slots

TweenEngine* TweenEngine::FromId(uint32_t id) {
  const auto& registry = Registry();
  return id < registry.size() ? registry[id] : nullptr;
}

TweenSlot* TweenEngine::Find(uint32_t index, uint32_t generation) const {
  if (index >= slotCount_) return nullptr;
  Slot& s = SlotAt(index);
  return s.generation == generation && s.state != SlotState::Free ? &s : nullptr;
}

TweenSlot& TweenEngine::Allocate(TweenKind kind, float duration) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if ((slotCount_ & (kChunkSize - 1)) == 0) chunks_.push_back(std::make_unique<Chunk>());
    index = static_cast<uint32_t>(slotCount_++);
  }
  Slot& s = SlotAt(index);
  const uint32_t generation = s.generation;
  s = Slot{};
  s.generation = generation;
  s.index = index;
  s.kind = kind;
  s.state = SlotState::Waiting;
  s.ease = defaultEase_;
  s.duration = duration;
  ValuesOf(s) = Values{};
  incoming_.push_back({&s, generation});
  return s;
}

void TweenEngine::FreeTree(Slot& s) {
  if (s.kind == TweenKind::Sequence) {
    for (const SequenceItem& item : ExtrasOf(s).items) {
      if (item.slot != kNoSlot) FreeTree(SlotAt(item.slot));
    }
  }
  ExtrasOf(s).Clear();
  s.state = SlotState::Free;
  s.target = nullptr;
  if (++s.generation == 0) s.generation = 1;
  freeSlots_.push_back(s.index);
}

void TweenEngine::MarkTree(Slot& s, SlotState state) {
  s.state = state;
  if (s.kind != TweenKind::Sequence) return;
  for (const SequenceItem& item : ExtrasOf(s).items) {
    if (item.slot != kNoSlot) MarkTree(SlotAt(item.slot), state);
  }
}

bool TweenEngine::IsTargetDead(const Slot& s) const {
  return s.hasTarget && !Object::IsAlive(ValuesOf(s).targetHandle);
}

// ---------------------------------------------------------------- options

void TweenEngine::Delay(Slot& s, float seconds) {
  if (s.nested) {
    Debug::LogWarning("Delay: the tween is already in a sequence; set its delay before adding it.");
    return;
  }
  if (s.started) return;  // too late: it has begun
  ValuesOf(s).delay = s.delayLeft = CheckedDelay(seconds);
}

void TweenEngine::UnscaledTime(Slot& s, bool ignoreTimeScale) {
  if (s.ignoreTimeScale == ignoreTimeScale) return;
  // A started tween keeps its elapsed time on the other clock.
  if (s.started && !s.nested)
    s.startTime += (ignoreTimeScale ? unscaledClock_ : scaledClock_) - Clock(s);
  s.ignoreTimeScale = ignoreTimeScale;
}

void TweenEngine::Loop(Slot& s, int loops, LoopType type) {
  if (s.nested) {
    Debug::LogWarning("Loop: the tween is already in a sequence; set its loops before adding it.");
    return;
  }
  if (loops == 0) loops = 1;
  if (loops < -1) loops = -1;
  if (s.kind == TweenKind::Sequence && type == LoopType::Incremental) type = LoopType::Restart;
  s.loops = loops;
  s.loopType = type;
}

void TweenEngine::BindTo(Slot& s, const Object& target) {
  if (IsTransformKind(s.kind)) {
    Debug::LogWarning("BindTo: this tween already follows the transform it moves; ignored.");
    return;
  }
  ValuesOf(s).targetHandle = target.handle();
  s.hasTarget = true;
}

// ---------------------------------------------------------------- killing

void TweenEngine::KillSlot(Slot& s, bool complete) {
  // Completed in the current update, its callbacks not all delivered yet: a
  // plain kill stops the rest, as if the kill had come before its last step.
  if (s.state == SlotState::Completed && !complete && !s.nested) {
    MarkTree(s, SlotState::Killed);
    return;
  }
  if (s.state != SlotState::Waiting && s.state != SlotState::Playing) return;
  if (s.nested) {
    Debug::LogWarning(
        "Kill: this tween belongs to a sequence and cannot be killed on its own; kill "
        "the sequence instead.");
    return;
  }
  if (!complete) {
    MarkTree(s, SlotState::Killed);
    return;
  }
  const size_t mark = events_.size();
  if (IsTargetDead(s)) {
    MarkTree(s, SlotState::Killed);
    return;
  }
  if (s.state == SlotState::Waiting) {
    if (!Start(s)) {
      MarkTree(s, SlotState::Killed);
      return;
    }
    s.state = SlotState::Playing;
    s.delayLeft = 0;
  }
  // The end: the last loop's, or for an endless tween the current loop's.
  const int loop = s.loops >= 0 ? s.loops - 1 : s.loop;
  if (s.loopType == LoopType::Incremental && loop != s.fromLoop) Rebase(s, loop);
  s.loop = loop;
  if (!Apply(s, loop, s.duration)) {
    MarkTree(s, SlotState::Killed);
  } else if (s.state == SlotState::Playing) {
    MarkTree(s, SlotState::Completed);
    if (s.hasThen) Emit(s, EventKind::Complete);
  }
  Deliver(mark);
}

// The one walk of both lists behind Kill and KillAll: every listed
// top-level tween still playing or waiting, whose target is `target` (any
// tween when null). Callbacks run by a completing kill may make tweens, so
// the lists are indexed up to their size at the start, not iterated.
int TweenEngine::KillListed(const ObjectHandle* target, bool complete) {
  int killed = 0;
  for (auto* list : {&active_, &incoming_}) {
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
      const Entry e = (*list)[i];
      Slot& s = *e.slot;
      if (s.generation != e.generation || s.nested) continue;
      if (target && (!s.hasTarget || !(ValuesOf(s).targetHandle == *target))) continue;
      if (s.state != SlotState::Waiting && s.state != SlotState::Playing) continue;
      KillSlot(s, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenEngine::Kill(const Object& target, bool complete) {
  const ObjectHandle h = target.handle();
  return KillListed(&h, complete);
}

int TweenEngine::KillAll(bool complete) {
  return KillListed(nullptr, complete);
}

int TweenEngine::ActiveCount() const {
  int count = 0;
  for (const auto* list : {&active_, &incoming_}) {
    for (const Entry& e : *list) {
      const Slot& s = *e.slot;
      if (s.generation == e.generation && !s.nested &&
          (s.state == SlotState::Waiting || s.state == SlotState::Playing))
        ++count;
    }
  }
  return count;
}

void TweenEngine::Sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const Entry e = active_[i];
    Slot& s = *e.slot;
    if (s.generation != e.generation || s.nested) continue;
    if (s.state == SlotState::Completed || s.state == SlotState::Killed) {
      FreeTree(s);
      continue;
    }
    active_[kept++] = e;
  }
  active_.resize(kept);
}

}  // namespace Platform
