// TweenEngine, values: reading a tween's start value from its target,
// moving an incremental tween's start on, and writing a value of every kind
// but floats (those are written inline by Apply).
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

namespace TweenDetail {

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

}  // namespace TweenDetail

using namespace TweenDetail;

namespace {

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

}  // namespace Platform
