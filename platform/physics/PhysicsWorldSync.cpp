// PhysicsWorld, transform sync: before a step, the transforms that moved
// move their colliders and teleport their dynamic bodies; after it, awake
// dynamic bodies write their pose back.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/BulletDynamicsWorld.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PhysicsWorldParts.hpp"
#include "platform/physics/RigidBody.hpp"

namespace Platform {

using namespace BulletMath;
using namespace PhysicsDetail;

// Only transforms that changed since the last take are visited: standing
// pieces are never in the list.
void PhysicsWorld::SyncMovedTransforms() {
  // Swapping buffers with the World keeps both vectors' storage: no
  // allocation per step once they have grown.
  world_.TakeChangedTransforms(moved_);
  syncedTransforms_ = static_cast<int>(moved_.size());
  for (Transform* t : moved_) {
    // Reading the world pose also re-arms the transform for its next change.
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    const Vector3 s = t->lossyScale();
    for (const auto& component : t->gameObject().components()) {
      switch (KindOf(*component)) {
        case ComponentKind::Collider:
          if (auto* c = static_cast<Collider*>(component.get()); c->proxy_)
            SyncCollider(*c->proxy_, p, q, s);
          break;
        case ComponentKind::Body:
          if (auto* rb = static_cast<RigidBody*>(component.get()); rb->proxy_)
            SyncBody(*rb->proxy_, p, q);
          break;
        case ComponentKind::Other:
          break;
      }
    }
  }
}

// Whether a component is a collider or a rigid body depends on its class
// alone, so the answer is kept per class: a falling piece's transform is
// visited every step, and asking each of its components with a dynamic_cast
// cost more than the rest of the visit.
PhysicsWorld::ComponentKind PhysicsWorld::KindOf(const Component& component) {
  const std::type_info* type = &typeid(component);
  for (const auto& [known, kind] : kinds_) {
    if (known == type) return kind;
  }
  ComponentKind kind = ComponentKind::Other;
  if (dynamic_cast<const Collider*>(&component)) {
    kind = ComponentKind::Collider;
  } else if (dynamic_cast<const RigidBody*>(&component)) {
    kind = ComponentKind::Body;
  }
  // A few dozen classes at most; past that (a program with many more) the
  // answer is worked out each time rather than the list growing.
  if (kinds_.size() < kMaxKnownKinds) kinds_.emplace_back(type, kind);
  return kind;
}

void PhysicsWorld::SyncCollider(ColliderProxy& proxy, const Vector3& p, const Quaternion& q,
                                const Vector3& s) {
  if (proxy.pending) return;  // placed at the coming flush from its pose then
  if (BodyChangedByParenting(proxy)) {
    MarkCollider(proxy, true);
    return;
  }
  if (p == proxy.builtPosition && q == proxy.builtRotation && s == proxy.builtScale) return;
  switch (proxy.placement) {
    case ColliderProxy::Placement::None:
      // Left out for its pose or scale: the new ones may be usable.
      MarkCollider(proxy, false);
      return;
    case ColliderProxy::Placement::Compound: {
      if (s != proxy.builtScale) {
        MarkCollider(proxy, false);
        return;
      }
      BodyProxy& body = *proxy.body;
      if (&proxy.collider->gameObject() == &body.body->gameObject() || !body.rigid) return;
      // A child object that moved relative to its body changes the compound.
      const btTransform bodyPose = body.rigid->getWorldTransform() * Shift(-body.centerOfMass);
      const btTransform child = bodyPose.inverse() * ColliderPose(p, q, proxy.offset);
      if (!NearlyEqual(child, proxy.childInBody)) MarkBodyBuild(body);
      return;
    }
    case ColliderProxy::Placement::Standalone:
      break;
  }
  if (s != proxy.builtScale) {
    MarkCollider(proxy, false);  // a new shape for the new scale
    return;
  }
  proxy.builtPosition = p;
  proxy.builtRotation = q;
  if (!IsSane(p) || !IsFinite(q)) {
    Detach(proxy);
    ReportError(proxy, "its world position " + Format(p) +
                           " is not a usable number; give its transform finite values");
    return;
  }
  proxy.object->setWorldTransform(ColliderPose(p, q, proxy.offset));
  bullet_->updateSingleAabb(proxy.object.get());
}

// A dynamic body whose transform differs from what the last step wrote was
// moved by game code: it is teleported there, keeping its velocity.
void PhysicsWorld::SyncBody(BodyProxy& body, const Vector3& p, const Quaternion& q) {
  if (body.pending || body.kinematicBuilt) return;
  if (!body.rigid) {
    MarkBodyBuild(body);  // left out for a bad pose: try again
    return;
  }
  if (p == body.writtenPosition && q == body.writtenRotation) return;
  if (!IsSane(p) || !IsFinite(q)) {
    ReportBadBodyPose(body, p);
    return;
  }
  body.reportedBadPose = false;
  const btTransform pose = ToBt(p, q) * Shift(body.centerOfMass);
  body.rigid->setWorldTransform(pose);
  body.rigid->setInterpolationWorldTransform(pose);
  body.rigid->activate(true);
  bullet_->updateSingleAabb(body.rigid.get());
  body.writtenPosition = p;
  body.writtenRotation = q;
}

void PhysicsWorld::WriteBackDynamicBodies() {
  for (BodyProxy* b : dynamicBodies_) {
    btRigidBody& rigid = *b->rigid;
    if (!rigid.isActive()) continue;
    const btTransform pose = rigid.getWorldTransform() * Shift(-b->centerOfMass);
    const Vector3 p = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    if (!IsSane(p) || !IsFinite(q) || !IsSane(FromBt(rigid.getLinearVelocity()))) {
      // Blown up (a huge force or speed): put it back where it was, at rest.
      Debug::LogError(Describe(*b->body) + ": the simulation moved it to " + Format(p) +
                      ", out of the world; it is put back at " + Format(b->writtenPosition) +
                      " and stopped. Check the forces and velocities given to it.");
      const btTransform back =
          ToBt(b->writtenPosition, b->writtenRotation) * Shift(b->centerOfMass);
      rigid.setWorldTransform(back);
      rigid.setInterpolationWorldTransform(back);
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      Transform& t = b->body->transform();
      t.SetPositionAndRotation(p, q);
      b->writtenPosition = t.position();
      b->writtenRotation = t.rotation();
    }
  }
  bullet_->UpdateDynamicAabbs();
}

}  // namespace Platform
