/*
 * Turns anchors, pivot and size into a rectangle and into the Transform's local x and y.
 * Rectangles are worked out on demand up the parent chain, while the reference point that
 * positions are measured from is cached. The anchor and pivot setters read anchoredPosition while
 * that cache still describes the old layout, change the field, then relayout this object and its
 * descendants, so offsets survive and local positions move.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace Platform {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.Get<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().Get<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* p = parentRectTransform();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  const Rect parent = parentRect();
  // With a 200 x 100 parent, anchors (0, 0) to (1, 1) and sizeDelta (-20, -10), the size is 180 x
  // 90, and a centred pivot puts min at (-90, -45).
  const Vector2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 min = -pivot_ * size;
  return {min.x, min.y, size.x, size.y};
}

Vector2 RectTransform::ComputeReference() const {
  const Rect parent = parentRect();
  const Vector2 lo = parent.position() + parent.size() * anchorMin_;
  const Vector2 hi = parent.position() + parent.size() * anchorMax_;
  // For a parent spanning x -100 to 100 and anchors 0 and 1, pivot x 0.25 gives -100 + 200 * 0.25
  // = -50.
  return lo + (hi - lo) * pivot_;
}

Vector2 RectTransform::Reference() const {
  const Transform* parent = transform().parent();
  const ObjectHandle parentHandle = parent ? parent->handle() : ObjectHandle{};
  // Only a change of parent is noticed here; a new parent size has to arrive through Relayout,
  // which clears the flag.
  if (!referenceValid_ || !(referenceParent_ == parentHandle)) {
    reference_ = ComputeReference();
    referenceParent_ = parentHandle;
    referenceValid_ = true;
  }
  return reference_;
}

Vector2 RectTransform::anchoredPosition() const {
  const Vector3& local = transform().localPosition();
  return Vector2(local.x, local.y) - Reference();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
  const Vector2 p = Reference() + value;
  const float z = transform().localPosition().z;
  transform().SetLocalPosition(Vector3(p.x, p.y, z));
}

void RectTransform::Relayout(const Vector2& keepAnchoredPosition) {
  referenceValid_ = false;
  SetAnchoredPosition(keepAnchoredPosition);
  RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
  for (Transform* child : transform().children()) {
    // The offset is read from the child's cached reference before Relayout drops it. With anchor x
    // 1 and offset -10, a parent widening from 200 to 300 about its centre moves the child from
    // local x 90 to 140.
    if (auto* rt = child->gameObject().Get<RectTransform>()) rt->Relayout(rt->anchoredPosition());
  }
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  SetAnchors(value, anchorMax_);
}
void RectTransform::SetAnchorMax(const Vector2& value) {
  SetAnchors(anchorMin_, value);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  // Read before the anchors change, since Reference() may have to compute from the old ones here.
  const Vector2 keep = anchoredPosition();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout(keep);
}

void RectTransform::SetPivot(const Vector2& value) {
  if (value == pivot_) return;
  const Vector2 keep = anchoredPosition();
  pivot_ = value;
  Relayout(keep);
}

void RectTransform::SetSizeDelta(const Vector2& value) {
  if (value == sizeDelta_) return;
  sizeDelta_ = value;
  RelayoutChildren();  // the own reference point does not depend on the own size
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = transform().TransformPoint(c);
  return corners;
}

Vector3 RectTransform::localScale() const {
  return transform().localScale();
}
void RectTransform::SetLocalScale(const Vector3& scale) {
  transform().SetLocalScale(scale);
}

}  // namespace Platform
