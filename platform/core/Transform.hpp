#pragma once
// Transform: the position, rotation and scale of a GameObject in its
// parent's space, and the hierarchy of objects.
//
// The world pose is cached. Changing a transform marks it and its subtree
// dirty (invariant: a dirty transform's descendants are dirty too, so the walk
// stops at the first dirty child); reading a world value recomputes what is
// needed. A transform can be watched by a platform service (physics): when a
// watched transform's world pose changes it is queued once on the World, so a
// service syncs only what moved. Watchers must read the world pose of every
// transform they take from the queue (that cleans it for the next change).
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace Platform {

class Transform final : public Component {
 public:
  // Local pose, in the parent's space.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World pose.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
  // The world scale, ignoring skew from rotated, non-uniformly scaled parents.
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Math::Forward; }
  Vector3 right() const { return rotation() * Math::Right; }
  Vector3 up() const { return rotation() * Math::Up; }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
  }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDegrees);  // about the local axes

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // With worldPositionStays the world pose is kept, else the local pose.
  // Refuses (with an error log line) a parent that would make a cycle.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  Transform* Find(const std::string& childName) const;

  // True when the world pose changed since the flag was last cleared.
  bool hasChanged = true;

  // Service watch (see the header comment).
  void SetWatched(bool watched);
  bool watched() const { return watched_; }

 private:
  friend class World;
  friend class GameObject;
  void MarkDirty();
  void UpdateWorld() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 lossyScale_{1, 1, 1};
  bool watched_ = false;
  bool queued_ = false;
};

}  // namespace Platform
