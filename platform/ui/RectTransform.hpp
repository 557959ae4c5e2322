#pragma once
// RectTransform: the layout rectangle of an interface object.
//
// It is a component beside the object's Transform and drives that
// Transform's local x and y (z, rotation and scale stay the Transform's own):
//
//   anchor box      = the part of the parent's rectangle between anchorMin
//                     and anchorMax (fractions of the parent's size);
//   size            = anchor box size + sizeDelta;
//   reference point = the point of the anchor box at the fractions `pivot`;
//   local position  = reference point + anchoredPosition (parent's space);
//   rect            = size, placed so that `pivot` is at the local origin.
//
// The parent's rectangle is the rect of the RectTransform on the parent
// object; an object whose parent has none (a root canvas) lays out against an
// empty rectangle at the origin, so its local position is its anchoredPosition.
//
// The Transform's local position is the truth: moving the Transform directly
// (a tween, SetParent) moves the rectangle, and anchoredPosition() reads the
// new place. Changing anchors, pivot or size, here or on a parent, keeps each
// rectangle's anchoredPosition and moves its Transform. (A RectTransform
// added to a parent after its children were laid out keeps their local
// positions instead.) Units are the
// canvas's (reference pixels: 1080 x 1920 across a portrait screen).
#include <array>

#include "platform/camera/Rect.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class GameObject;

class RectTransform final : public Component {
 public:
  // The object's RectTransform, added (with the defaults) when it has none.
  static RectTransform& Of(GameObject& object);

  const Vector2& anchorMin() const { return anchorMin_; }
  const Vector2& anchorMax() const { return anchorMax_; }
  const Vector2& pivot() const { return pivot_; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(const Vector2& value);
  void SetAnchorMax(const Vector2& value);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& value);
  void SetSizeDelta(const Vector2& value);
  void SetAnchoredPosition(const Vector2& value);

  // The rectangle in this object's local space (its pivot at the origin).
  Rect rect() const;
  // The rectangle of the parent this one lays out in; empty for none.
  Rect parentRect() const;
  RectTransform* parentRectTransform() const;

  // Corners in this object's local space / in the world, in the order
  // bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  Vector3 localScale() const;
  void SetLocalScale(const Vector3& scale);

 private:
  // The anchor reference point for the current parent rect and anchors.
  Vector2 ComputeReference() const;
  // The reference point local x/y are measured from; recomputed (keeping the
  // local position) when the object moved to another parent.
  Vector2 Reference() const;
  // Re-places this rectangle after its anchors, pivot or the parent's
  // rectangle changed, keeping anchoredPosition; then its children.
  void Relayout(const Vector2& keepAnchoredPosition);
  void RelayoutChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  // Cached reference point and the parent it was computed for.
  mutable Vector2 reference_{0, 0};
  mutable ObjectHandle referenceParent_{};
  mutable bool referenceValid_ = false;
};

}  // namespace Platform
