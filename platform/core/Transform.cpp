/*
 * Stores each object's local pose and derives its world pose on demand. Local setters write the
 * fields and call MarkDirty; world getters call UpdateWorld, which climbs to the nearest clean
 * ancestor and recomputes from there down. World setters convert into the parent's space and then
 * use the local setters. SetParent re-links the tree, writes the local pose itself, and only then
 * marks the subtree dirty and refreshes the active state.
 */
#include "platform/core/Transform.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace Platform {

void Transform::MarkDirty() {
  hasChanged = true;
  // Comes before the dirty test, so a watched transform that is still dirty from an earlier change
  // can be queued again. queued_ keeps it from entering the queue twice.
  if (watched_ && !queued_) {
    queued_ = true;
    world().QueueChangedTransform(*this);
  }
  if (dirty_) return;  // the subtree is dirty already
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    // The parent's cached values are read directly below, so they must be brought up to date
    // first.
    parent_->UpdateWorld();
    world_ = parent_->world_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalized on every store, so rounding from repeated Rotate calls does not build up in the
  // quaternion's length.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(world_[3]);
}
Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}
Vector3 Transform::lossyScale() const {
  UpdateWorld();
  return lossyScale_;
}
const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Under a parent
  // turned 30 degrees, a target of 90 about the same axis stores 60.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (parent_) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p),
                                glm::inverse(parent_->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  UpdateWorld();
  return Vector3(world_ * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  UpdateWorld();
  // The inverse is computed on each call and not cached, so converting many points costs one
  // matrix inversion apiece.
  return Vector3(glm::inverse(world_) * Vector4(world, 1.0f));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  SetLocalRotation(localRotation_ * Math::Euler(eulerDegrees));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->gameObject().destructionDone_) {
    Debug::LogError("Transform.SetParent: '" + newParent->gameObject().name() +
                    "' is destroyed; '" + gameObject().name() + "' keeps its parent.");
    return;
  }
  // The walk starts at newParent itself, so making a transform its own parent is refused too.
  for (Transform* t = newParent; t; t = t->parent_) {
    if (t == this) {
      Debug::LogError("Transform.SetParent: '" + gameObject().name() +
                      "' cannot become a child of its own descendant; parent left unchanged.");
      return;
    }
  }
  // The world pose to keep, read before the re-link changes it; objects made
  // under a parent (worldPositionStays false) skip the work.
  Vector3 worldPos{0.0f};
  Quaternion worldRot = Math::Identity();
  Vector3 worldScale{1.0f};
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);

  if (worldPositionStays) {
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3. On an axis where the parent's scale
      // is 0, the world scale is kept as the local one instead of dividing by zero.
      auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                     safeDiv(worldScale.z, ps.z)};
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      // The fields are written directly, not through the setters, so the subtree is marked once,
      // below.
      localPosition_ = parent_->InverseTransformPoint(worldPos);
    } else {
      localScale_ = worldScale;
      localRotation_ = worldRot;
      localPosition_ = worldPos;
    }
  }
  dirty_ = false;  // force the walk below to reach the whole subtree
  MarkDirty();
  // Runs after the link and pose are final, so whatever the refresh triggers finds the object
  // under its new parent.
  world().BeginActivationBatch();
  gameObject().RefreshActive();
  world().EndActivationBatch();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  // A root reports 0, however many other roots there are.
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
}

// Looks at direct children only; the first match in sibling order wins, and no match gives null.
Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_) {
    if (c->gameObject().name() == childName) return c;
  }
  return nullptr;
}

void Transform::SetWatched(bool watched) {
  watched_ = watched;
  // Queued at once, so the watcher gets the starting pose without waiting for a move. Turning the
  // watch off leaves an entry already queued in place.
  if (watched_ && !queued_) {
    queued_ = true;
    world().QueueChangedTransform(*this);
  }
}

}  // namespace Platform
