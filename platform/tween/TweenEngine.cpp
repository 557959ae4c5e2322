#include "platform/tween/TweenEngine.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/detail/EaseCurves.hpp"

namespace Platform {

using namespace TweenDetail;

namespace {

constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Times within this many seconds count as reached, so that a 0.5 s tween
// stepped by 30 frames of 1/60 s ends on the 30th frame despite rounding.
constexpr float kTimeEpsilon = 1e-5f;
// How many list entries ahead the update prefetches a slot's cache line,
// and the data the slot points to (which needs the slot's line).
constexpr size_t kPrefetchSlot = 32;
constexpr size_t kPrefetchData = 12;
constexpr size_t kPrefetchChildren = 6;

// Engines by id, so a handle can find its engine or learn that it is gone.
// Ids are never reused; index 0 stays empty for default handles.
std::vector<TweenEngine*>& Registry() {
  static std::vector<TweenEngine*> engines{nullptr};
  return engines;
}

// World and local kinds of one tween differ only in which pose they write.
void WritePosition(Transform& t, bool world, const Vector3& p) {
  if (world) {
    t.SetPosition(p);
  } else {
    t.SetLocalPosition(p);
  }
}

void WriteRotation(Transform& t, bool world, const Quaternion& q) {
  if (world) {
    t.SetRotation(q);
  } else {
    t.SetLocalRotation(q);
  }
}

bool IsFinite(const Vector4& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
Vector3 Xyz(const Vector4& v) {
  return {v.x, v.y, v.z};
}
Quaternion ToQuaternion(const Vector4& v) {
  return Quaternion(v.w, v.x, v.y, v.z);
}
Vector4 ToVector4(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
Quaternion AxisAngle(const Vector3& unitAxis, float radians) {
  const float half = radians * 0.5f;
  const float s = std::sin(half);
  return Quaternion(std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}
float Wrap360(float degrees) {
  return degrees - 360.0f * std::floor(degrees / 360.0f);
}

// Height fraction of a jump at eased progress e: `hops` equal parabolas, each
// 0 at its ends and 1 at its middle.
float HopArc(float e, int hops) {
  const float p = std::clamp(e, 0.0f, 1.0f);
  const float u =
      hops == 1 ? p : p * static_cast<float>(hops) - std::floor(p * static_cast<float>(hops));
  return 4.0f * u * (1.0f - u);
}

Transform& TargetTransform(const TweenSlot& s) {
  return *static_cast<Transform*>(s.target);
}

template <class T>
bool ReadAccessor(TweenSlotExtras& x, T& out) {
  try {
    out = std::get<TweenAccessor<T>>(x.accessor).get();
    return true;
  } catch (...) {
    World::ReportException(nullptr, "a tween getter");
    return false;
  }
}

// A float getter / setter tween's slot points at its setter.
bool WriteFloatSetter(const TweenSlot& s, float value) {
  try {
    (*static_cast<const std::function<void(float)>*>(s.target))(value);
    return true;
  } catch (...) {
    World::ReportException(nullptr, "a tween setter");
    return false;
  }
}

template <class T>
bool WriteAccessor(TweenSlotExtras& x, const T& value) {
  try {
    std::get<TweenAccessor<T>>(x.accessor).set(value);
    return true;
  } catch (...) {
    World::ReportException(nullptr, "a tween setter");
    return false;
  }
}

}  // namespace

// Hot lines of consecutive slots sit side by side; the rest apart from them.
struct TweenEngine::Chunk {
  std::array<TweenSlot, kChunkSize> slots;
  std::array<TweenValues, kChunkSize> values;
  std::array<TweenSlotExtras, kChunkSize> extras;
};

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

TweenSlot& TweenEngine::SlotAt(uint32_t index) const {
  return chunks_[index >> kChunkBits]->slots[index & (kChunkSize - 1)];
}

TweenValues& TweenEngine::ValuesOf(const Slot& slot) const {
  return chunks_[slot.index >> kChunkBits]->values[slot.index & (kChunkSize - 1)];
}

TweenSlotExtras& TweenEngine::ExtrasOf(const Slot& slot) const {
  return chunks_[slot.index >> kChunkBits]->extras[slot.index & (kChunkSize - 1)];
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

// ---------------------------------------------------------------- making

float TweenEngine::CheckedDuration(float duration) {
  if (duration >= 0 && std::isfinite(duration)) return duration;
  if (!warnedDuration_) {
    warnedDuration_ = true;
    Debug::LogError("Tween duration " + std::to_string(duration) +
                    " is negative or not a number; it counts as 0. Pass a duration in seconds "
                    ">= 0. (Reported once.)");
  }
  return 0;
}

float TweenEngine::CheckedDelay(float delay) {
  if (delay >= 0 && std::isfinite(delay)) return delay;
  if (!warnedDelay_) {
    warnedDelay_ = true;
    Debug::LogError("Tween delay " + std::to_string(delay) +
                    " is negative or not a number; it counts as 0. (Reported once.)");
  }
  return 0;
}

TweenSlot* TweenEngine::AllocateOnTransform(const char* what, TweenKind kind,
                                            const Ref<Transform>& target, const Vector4& end,
                                            float duration) {
  Transform* t = target.Get();
  if (!t) {
    Debug::LogError(std::string(what) +
                    ": the target transform is missing or destroyed; no tween was made.");
    return nullptr;
  }
  if (!IsFinite(end)) {
    Debug::LogError(std::string(what) + ": the end value is not a number; no tween was made.");
    return nullptr;
  }
  Slot& s = Allocate(kind, CheckedDuration(duration));
  s.target = t;
  s.hasTarget = true;
  Values& v = ValuesOf(s);
  v.targetHandle = t->handle();
  if (IsVectorKind(kind)) {
    v.change = end;
  } else {
    s.change1 = end.x;
  }
  return &s;
}

Tween TweenEngine::Move(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Move tween", TweenKind::Move, target, Vector4(end, 0), duration);
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::LocalMove(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Local move tween", TweenKind::LocalMove, target, Vector4(end, 0),
                                duration);
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::MoveAxis(Ref<Transform> target, int axis, float end, float duration,
                            bool local) {
  if (axis < 0 || axis > 2) {
    Debug::LogError("Move axis tween: axis " + std::to_string(axis) +
                    " is not 0 (x), 1 (y) or 2 (z); no tween was made.");
    return Tween();
  }
  Slot* s = AllocateOnTransform(local ? "Local move axis tween" : "Move axis tween",
                                local ? TweenKind::LocalMoveAxis : TweenKind::MoveAxis, target,
                                Vector4(end, 0, 0, 0), duration);
  if (!s) return Tween();
  s->axis = static_cast<uint8_t>(axis);
  return HandleOf(*s);
}

Tween TweenEngine::Jump(Ref<Transform> target, const Vector3& end, float power, int hops,
                        float duration, bool local) {
  const char* what = local ? "Local jump tween" : "Jump tween";
  if (!std::isfinite(power)) {
    Debug::LogError(std::string(what) + ": the jump height is not a number; no tween was made.");
    return Tween();
  }
  Slot* s = AllocateOnTransform(what, local ? TweenKind::LocalJump : TweenKind::Jump, target,
                                Vector4(end, 0), duration);
  if (!s) return Tween();
  ValuesOf(*s).jumpPower = power;
  ValuesOf(*s).hops = static_cast<uint16_t>(std::clamp(hops, 1, 0xFFFF));
  return HandleOf(*s);
}

Tween TweenEngine::Rotate(Ref<Transform> target, const Vector3& eulerDegrees, float duration,
                          RotateMode mode, bool local) {
  const char* what = local ? "Local rotate tween" : "Rotate tween";
  if (!IsFinite(Vector4(eulerDegrees, 0))) {
    Debug::LogError(std::string(what) + ": the end angles are not a number; no tween was made.");
    return Tween();
  }
  Slot* s;
  if (mode == RotateMode::Shortest) {
    s = AllocateOnTransform(what, local ? TweenKind::LocalRotate : TweenKind::Rotate, target,
                            ToVector4(Math::Euler(eulerDegrees)), duration);
  } else {
    s = AllocateOnTransform(what, local ? TweenKind::LocalRotateEuler : TweenKind::RotateEuler,
                            target, Vector4(eulerDegrees, 0), duration);
  }
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::Scale(Ref<Transform> target, const Vector3& end, float duration) {
  Slot* s = AllocateOnTransform("Scale tween", TweenKind::Scale, target, Vector4(end, 0), duration);
  return s ? HandleOf(*s) : Tween();
}

Tween TweenEngine::Animate(float& value, float end, float duration) {
  if (!std::isfinite(end)) {
    Debug::LogError("Float tween: the end value is not a number; no tween was made.");
    return Tween();
  }
  Slot& s = Allocate(TweenKind::FloatRef, CheckedDuration(duration));
  s.target = &value;
  s.change1 = end;
  return HandleOf(s);
}

// One checked start for the getter / setter tweens; T is float, Vector3 or
// Vector4 and the end value travels as a Vector4.
template <class T>
Tween TweenEngine::MakeAccessorTween(const char* what, TweenKind kind, TweenAccessor<T> accessor,
                                     const Vector4& end, float duration) {
  if (!accessor.get || !accessor.set) {
    Debug::LogError(std::string(what) + ": the getter or the setter is empty; no tween was made.");
    return Tween();
  }
  if (!IsFinite(end)) {
    Debug::LogError(std::string(what) + ": the end value is not a number; no tween was made.");
    return Tween();
  }
  Slot& s = Allocate(kind, CheckedDuration(duration));
  if (IsVectorKind(kind)) {
    ValuesOf(s).change = end;
  } else {
    s.change1 = end.x;
  }
  ExtrasOf(s).accessor = std::move(accessor);
  if constexpr (std::is_same_v<T, float>) {
    // The update calls the setter straight from the slot, without looking
    // the accessor up: it stays put in its extras until the slot is freed.
    s.target = &std::get<TweenAccessor<float>>(ExtrasOf(s).accessor).set;
  }
  return HandleOf(s);
}

Tween TweenEngine::Animate(std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration) {
  return MakeAccessorTween("Float tween", TweenKind::FloatAccessor,
                           TweenAccessor<float>{std::move(getter), std::move(setter)}, Vector4(end),
                           duration);
}

Tween TweenEngine::Animate(std::function<Vector3()> getter,
                           std::function<void(const Vector3&)> setter, const Vector3& end,
                           float duration) {
  return MakeAccessorTween("Vector tween", TweenKind::Vector3Accessor,
                           TweenAccessor<Vector3>{std::move(getter), std::move(setter)},
                           Vector4(end, 0), duration);
}

Tween TweenEngine::Animate(std::function<Vector4()> getter,
                           std::function<void(const Vector4&)> setter, const Vector4& end,
                           float duration) {
  return MakeAccessorTween("Colour tween", TweenKind::Vector4Accessor,
                           TweenAccessor<Vector4>{std::move(getter), std::move(setter)}, end,
                           duration);
}

Sequence TweenEngine::NewSequence() {
  Slot& s = Allocate(TweenKind::Sequence, 0);
  s.ease = Ease::Linear;
  return Sequence(id_, s.index, s.generation);
}

Tween TweenEngine::After(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  Slot& s = Allocate(TweenKind::Empty, CheckedDelay(delay));
  s.ease = Ease::Linear;
  s.ignoreTimeScale = ignoreTimeScale;
  s.hasThen = static_cast<bool>(callback);
  ExtrasOf(s).onComplete = std::move(callback);
  return HandleOf(s);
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

// ---------------------------------------------------------------- sequences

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

int TweenEngine::Kill(const Object& target, bool complete) {
  const ObjectHandle h = target.handle();
  int killed = 0;
  for (auto* list : {&active_, &incoming_}) {
    // Callbacks run by a completing kill may make tweens: index, don't iterate.
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
      const Entry e = (*list)[i];
      Slot& s = *e.slot;
      if (s.generation != e.generation || s.nested || !s.hasTarget ||
          !(ValuesOf(s).targetHandle == h))
        continue;
      if (s.state != SlotState::Waiting && s.state != SlotState::Playing) continue;
      KillSlot(s, complete);
      ++killed;
    }
  }
  return killed;
}

int TweenEngine::KillAll(bool complete) {
  int killed = 0;
  for (auto* list : {&active_, &incoming_}) {
    const size_t n = list->size();
    for (size_t i = 0; i < n; ++i) {
      const Entry e = (*list)[i];
      Slot& s = *e.slot;
      if (s.generation != e.generation || s.nested) continue;
      if (s.state != SlotState::Waiting && s.state != SlotState::Playing) continue;
      KillSlot(s, complete);
      ++killed;
    }
  }
  return killed;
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

// ---------------------------------------------------------------- advancing

// Writes the value of `loop` at `localTime` seconds into it. False when the
// tween must die (a setter threw, or a nested tween's target is gone).
// Inlined into the update loop: the ease and the float write are its hot path.
[[gnu::always_inline]] inline bool TweenEngine::Apply(Slot& s, int loop, float localTime) {
  if (s.kind == TweenKind::Sequence) return ApplySequence(s, loop, localTime);
  const float frac = s.duration > 0 ? localTime / s.duration : 1.0f;
  const float t = (s.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0f - frac : frac;
  const float e = EaseCurve(s.ease, t);
  const float r =
      s.loopType == LoopType::Incremental ? e + static_cast<float>(loop - s.fromLoop) : e;
  if (s.kind == TweenKind::FloatRef) {
    *static_cast<float*>(s.target) = s.from1 + s.change1 * r;
    return true;
  }
  if (s.kind == TweenKind::FloatAccessor) return WriteFloatSetter(s, s.from1 + s.change1 * r);
  return ApplyValue(s, e, r);
}

// Every kind but floats and sequences: `e` is the eased fraction of the
// loop, `r` the progress with incremental loops added.
bool TweenEngine::ApplyValue(Slot& s, float e, float r) {
  switch (s.kind) {
    case TweenKind::Empty:
    case TweenKind::Sequence:
    case TweenKind::FloatRef:
      return true;
    case TweenKind::FloatAccessor:
      return WriteFloatSetter(s, s.from1 + s.change1 * r);
    case TweenKind::MoveAxis: {
      Transform& tr = TargetTransform(s);
      Vector3 p = tr.position();
      p[s.axis] = s.from1 + s.change1 * r;
      tr.SetPosition(p);
      return true;
    }
    case TweenKind::LocalMoveAxis: {
      Transform& tr = TargetTransform(s);
      Vector3 p = tr.localPosition();
      p[s.axis] = s.from1 + s.change1 * r;
      tr.SetLocalPosition(p);
      return true;
    }
    default:
      break;
  }
  const Values& v = ValuesOf(s);
  switch (s.kind) {
    case TweenKind::Vector3Accessor:
      return WriteAccessor(ExtrasOf(s), Xyz(v.from) + Xyz(v.change) * r);
    case TweenKind::Vector4Accessor:
      return WriteAccessor(ExtrasOf(s), v.from + v.change * r);
    case TweenKind::Move:
    case TweenKind::LocalMove:
      WritePosition(TargetTransform(s), s.kind == TweenKind::Move, Xyz(v.from) + Xyz(v.change) * r);
      return true;
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
      Vector3 p = Xyz(v.from) + Xyz(v.change) * r;
      p.y += v.jumpPower * HopArc(e, v.hops);
      WritePosition(TargetTransform(s), s.kind == TweenKind::Jump, p);
      return true;
    }
    case TweenKind::Rotate:
    case TweenKind::LocalRotate:
      WriteRotation(TargetTransform(s), s.kind == TweenKind::Rotate,
                    AxisAngle(Xyz(v.change), v.change.w * r) * ToQuaternion(v.from));
      return true;
    case TweenKind::RotateEuler:
    case TweenKind::LocalRotateEuler:
      WriteRotation(TargetTransform(s), s.kind == TweenKind::RotateEuler,
                    Math::Euler(Xyz(v.from) + Xyz(v.change) * r));
      return true;
    case TweenKind::Scale:
      TargetTransform(s).SetLocalScale(Xyz(v.from) + Xyz(v.change) * r);
      return true;
    default:
      return true;
  }
}

// One update of a top-level tween. Inlined into the update loop.
[[gnu::always_inline]] inline void TweenEngine::Advance(Slot& s, float step) {
  bool justStarted = false;
  if (s.state == SlotState::Waiting) [[unlikely]] {
    if (!Begin(s, step)) return;
    justStarted = true;
  } else if (s.hasTarget && IsTargetDead(s)) [[unlikely]] {
    MarkTree(s, SlotState::Killed);
    return;
  }

  int loop = s.loop;
  float local;
  bool finished = false;
  const float d = s.duration;
  if (d > 0) [[likely]] {
    // Seconds into the current loop; while it runs nothing is written.
    const double t = Clock(s) - s.startTime;
    if (t + kTimeEpsilon < d) [[likely]] {
      local = static_cast<float>(t);
    } else {
      const double passed = std::floor((t + kTimeEpsilon) / d);
      if (s.loops >= 0 && static_cast<double>(loop) + passed >= static_cast<double>(s.loops)) {
        finished = true;
        loop = s.loops - 1;
        local = d;
      } else {
        loop += passed < 1e9 ? static_cast<int>(passed) : 1000000000;
        s.startTime += passed * d;
        local = std::clamp(static_cast<float>(t - passed * d), 0.0f, d);
      }
      s.loop = loop;
    }
  } else {
    // Zero-length loops: a finite tween ends at once; an endless one does a
    // loop per update.
    local = 0;
    if (s.loops >= 0) {
      finished = true;
      loop = s.loops - 1;
    } else if (!justStarted) {
      ++loop;
    }
    s.loop = loop;
  }

  if (s.loopType == LoopType::Incremental && loop != s.fromLoop) Rebase(s, loop);
  if (!Apply(s, loop, local)) [[unlikely]] {
    MarkTree(s, SlotState::Killed);
    return;
  }
  if (s.state != SlotState::Playing) [[unlikely]]
    return;  // its setter killed or completed it
  if (s.hasEachStep) Emit(s, EventKind::Update);
  if (finished) {
    MarkTree(s, SlotState::Completed);
    if (s.hasThen) Emit(s, EventKind::Complete);
  }
}

// A waiting tween's first updates: its delay runs down, then it reads its
// start value and its first loop begins with what is left of the step.
// False while it still waits, or when it could not start (then it is killed).
bool TweenEngine::Begin(Slot& s, float step) {
  if (s.delayLeft > 0) {
    s.delayLeft -= step;
    if (s.delayLeft > kTimeEpsilon) return false;
    step = std::max(0.0f, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (IsTargetDead(s) || !Start(s)) {
    MarkTree(s, SlotState::Killed);
    return false;
  }
  s.state = SlotState::Playing;
  s.startTime = Clock(s) - step;
  return true;
}

// ---------------------------------------------------------------- the update

void TweenEngine::PrefetchData(const Slot& s) const {
  if (s.kind == TweenKind::FloatRef) return;  // its float is next to the previous ones
  if (s.target) {
    // A transform's pose and dirty flags spread over its first lines.
    __builtin_prefetch(s.target);
    __builtin_prefetch(static_cast<const char*>(s.target) + 64);
  }
  if (IsVectorKind(s.kind) || s.hasTarget) __builtin_prefetch(&ValuesOf(s));
  if (s.kind == TweenKind::Sequence) __builtin_prefetch(&ExtrasOf(s));  // its timeline
  if (s.kind == TweenKind::FloatAccessor || s.kind == TweenKind::Vector3Accessor ||
      s.kind == TweenKind::Vector4Accessor) {
    const char* accessor = reinterpret_cast<const char*>(&ExtrasOf(s).accessor);
    __builtin_prefetch(accessor);
    __builtin_prefetch(accessor + 64);
  }
}

// A sequence's nested tweens are not in the active list: once its timeline
// is in cache (PrefetchData), fetch what its tweens will touch.
void TweenEngine::PrefetchChildren(const Slot& s) const {
  if (s.kind != TweenKind::Sequence) return;
  for (const SequenceItem& item : ExtrasOf(s).items) {
    // Finished ones are skipped by the timeline (forward) unless it rewinds.
    if (item.slot == kNoSlot || item.phase == ChildPhase::Done) continue;
    const Slot& child = SlotAt(item.slot);
    __builtin_prefetch(&child);
    __builtin_prefetch(&ValuesOf(child));
  }
}

void TweenEngine::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) {
    Debug::LogError("TweenEngine::Update was called from inside a tween update; ignored.");
    return;
  }
  if (!(deltaTime >= 0)) deltaTime = 0;
  if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;
  updating_ = true;
  scaledClock_ += deltaTime;
  unscaledClock_ += unscaledDeltaTime;

  // 1. Tweens made since the last update join, in the order they were made.
  //    Those put into a sequence meanwhile are driven by it instead.
  for (const Entry& e : incoming_) {
    const Slot& s = *e.slot;
    if (s.generation == e.generation && !s.nested) active_.push_back(e);
  }
  incoming_.clear();

  // 2. Advance every top-level tween, compacting the list as we go. Callbacks
  //    are only gathered here, so game code never runs while the list is
  //    walked. Tweens that ended in an earlier update (their callbacks all
  //    delivered) are freed as the loop passes them; those ending now stay
  //    listed until the next update, so their callbacks below find them.
  const size_t n = active_.size();
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    // Slots are reached through the list, which the hardware does not
    // follow: fetch a slot's line well ahead, and nearer ahead what that
    // slot will touch besides (its values, accessors, target object).
    if (i + kPrefetchSlot < n) __builtin_prefetch(active_[i + kPrefetchSlot].slot);
    if (i + kPrefetchData < n) PrefetchData(*active_[i + kPrefetchData].slot);
    if (i + kPrefetchChildren < n) PrefetchChildren(*active_[i + kPrefetchChildren].slot);
    const Entry e = active_[i];
    Slot& s = *e.slot;
    if (s.generation != e.generation || s.nested) continue;  // reused, or owned by a sequence
    if (s.state == SlotState::Completed || s.state == SlotState::Killed) {
      FreeTree(s);
      continue;
    }
    if (kept != i) active_[kept] = e;  // no store while nothing was dropped
    ++kept;
    Advance(s, s.ignoreTimeScale ? unscaledDeltaTime : deltaTime);
  }
  active_.resize(kept);

  // 3. Deliver the callbacks in the order they arose.
  Deliver(0);
  updating_ = false;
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

void TweenEngine::Emit(Slot& s, EventKind kind, uint32_t item) {
  events_.push_back({&s, s.generation, kind, item});
}

void TweenEngine::Deliver(size_t begin) {
  // A completing kill inside a callback delivers its own events from the
  // end of the list and truncates them again, so indices below stay valid.
  for (size_t i = begin; i < events_.size(); ++i) {
    const Event ev = events_[i];
    Slot& s = *ev.slot;
    if (s.generation != ev.generation || s.state == SlotState::Killed || s.state == SlotState::Free)
      continue;
    Extras& x = ExtrasOf(s);
    try {
      switch (ev.kind) {
        case EventKind::Update: {
          // The callback may replace itself (EachStep from inside EachStep):
          // hold it aside while it runs, put it back unless replaced.
          std::function<void()> fn = std::move(x.onUpdate);
          x.onUpdate = nullptr;
          try {
            if (fn) fn();
          } catch (...) {
            if (!x.onUpdate && s.generation == ev.generation) x.onUpdate = std::move(fn);
            throw;
          }
          if (!x.onUpdate && s.generation == ev.generation) x.onUpdate = std::move(fn);
          break;
        }
        case EventKind::Complete:
          if (x.onComplete) x.onComplete();
          break;
        case EventKind::Callback: {
          // A started sequence's timeline never changes, so the item stays put.
          const auto& item = x.items[ev.item];
          if (item.callback) item.callback();
          break;
        }
      }
    } catch (...) {
      World::ReportException(nullptr, ev.kind == EventKind::Update     ? "a tween's EachStep"
                                      : ev.kind == EventKind::Complete ? "a tween's Then"
                                                                       : "a sequence callback");
    }
  }
  events_.resize(begin);
}

bool TweenEngine::Start(Slot& s) {
  s.started = true;
  s.loop = 0;
  s.fromLoop = 0;
  Values& v = ValuesOf(s);
  Extras& x = ExtrasOf(s);
  switch (s.kind) {
    case TweenKind::Empty:
      return true;
    case TweenKind::Sequence:
      x.timelineLoop = 0;
      x.timelineTime = 0;
      return true;
    case TweenKind::FloatRef:
      s.from1 = *static_cast<float*>(s.target);
      break;
    case TweenKind::FloatAccessor:
      if (!ReadAccessor(x, s.from1)) return false;
      break;
    case TweenKind::MoveAxis:
      s.from1 = TargetTransform(s).position()[s.axis];
      break;
    case TweenKind::LocalMoveAxis:
      s.from1 = TargetTransform(s).localPosition()[s.axis];
      break;
    case TweenKind::Vector3Accessor: {
      Vector3 value{0.0f};
      if (!ReadAccessor(x, value)) return false;
      v.from = Vector4(value, 0);
      break;
    }
    case TweenKind::Vector4Accessor:
      if (!ReadAccessor(x, v.from)) return false;
      break;
    case TweenKind::Move:
    case TweenKind::Jump:
      v.from = Vector4(TargetTransform(s).position(), 0);
      break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
      v.from = Vector4(TargetTransform(s).localPosition(), 0);
      break;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      Transform& t = TargetTransform(s);
      const Quaternion q0 =
          glm::normalize(s.kind == TweenKind::Rotate ? t.rotation() : t.localRotation());
      // The turn from the start to the end, taken the short way round.
      Quaternion turn = glm::normalize(ToQuaternion(v.change) * glm::conjugate(q0));
      if (turn.w < 0) turn = -turn;
      const float w = std::clamp(turn.w, -1.0f, 1.0f);
      const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - w * w));
      Vector3 axis = Math::Up;
      float angle = 0;
      if (sinHalf > 1e-6f) {
        axis = Vector3(turn.x, turn.y, turn.z) / sinHalf;
        angle = 2.0f * std::acos(w);
      }
      v.from = ToVector4(q0);
      v.change = Vector4(axis, angle);
      break;
    }
    case TweenKind::RotateEuler:
    case TweenKind::LocalRotateEuler: {
      Transform& t = TargetTransform(s);
      v.from =
          Vector4(s.kind == TweenKind::RotateEuler ? t.eulerAngles() : t.localEulerAngles(), 0);
      break;
    }
    case TweenKind::Scale:
      v.from = Vector4(TargetTransform(s).localScale(), 0);
      break;
  }
  // The end value was kept in `change`; from here on it holds end - start
  // (shortest rotations hold their turn already).
  bool finite;
  if (IsVectorKind(s.kind)) {
    if (s.kind != TweenKind::Rotate && s.kind != TweenKind::LocalRotate) v.change -= v.from;
    finite = IsFinite(v.from) && IsFinite(v.change);
  } else {
    s.change1 -= s.from1;
    finite = std::isfinite(s.from1) && std::isfinite(s.change1);
  }
  if (!finite) {
    Debug::LogError(
        "Tween: the start value read from its target is not a number; the tween was "
        "dropped.");
  }
  return finite;
}

// Moves an incremental tween's start to the start of `loop`, so the values
// stay near the current ones however many loops have run (rotations are
// also wrapped to whole turns, which does not change them).
void TweenEngine::Rebase(Slot& s, int loop) {
  const float loops = static_cast<float>(loop - s.fromLoop);
  s.fromLoop = loop;
  if (!IsVectorKind(s.kind)) {
    s.from1 += s.change1 * loops;
    return;
  }
  Values& v = ValuesOf(s);
  switch (s.kind) {
    case TweenKind::Rotate:
    case TweenKind::LocalRotate:
      v.from = ToVector4(
          glm::normalize(AxisAngle(Xyz(v.change), v.change.w * loops) * ToQuaternion(v.from)));
      break;
    case TweenKind::RotateEuler:
    case TweenKind::LocalRotateEuler:
      v.from.x = Wrap360(v.from.x + v.change.x * loops);
      v.from.y = Wrap360(v.from.y + v.change.y * loops);
      v.from.z = Wrap360(v.from.z + v.change.z * loops);
      break;
    default:
      v.from += v.change * loops;
      break;
  }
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
