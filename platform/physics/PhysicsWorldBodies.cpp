// PhysicsWorld, rigid bodies: registering them, building the btRigidBody of
// a dynamic body from its colliders (one shape or a compound), tearing it
// down, and handing it the forces and settings game code gave.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/BroadphaseFilter.hpp"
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

namespace {

// Continuous collision starts above this travel per step (metres).
constexpr btScalar kCcdMotion = 0.02f;

// A body without colliders still falls and turns: it gets the inertia of a
// 1 m ball.
btVector3 InertiaOf(const btCollisionShape& shape, btScalar mass) {
  btVector3 inertia(0, 0, 0);
  if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    return btVector3(1, 1, 1) * (btScalar(0.1f) * mass);
  shape.calculateLocalInertia(mass, inertia);
  return inertia;
}

// The radius of a sphere inside the shape around its origin, swept by
// Bullet's continuous collision.
btScalar InscribedRadius(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return half[half.minAxis()];
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE:
      return static_cast<const btCapsuleShape&>(shape).getRadius();
    default: {
      // A hull: the nearest of its support planes over 26 directions.
      if (!shape.isConvex()) return 0;
      const auto& convex = static_cast<const btConvexShape&>(shape);
      btScalar radius = BT_LARGE_FLOAT;
      for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
          for (int z = -1; z <= 1; ++z) {
            if (x == 0 && y == 0 && z == 0) continue;
            const btVector3 d = btVector3(btScalar(x), btScalar(y), btScalar(z)).normalized();
            radius = std::min(radius, convex.localGetSupportingVertex(d).dot(d));
          }
        }
      }
      return std::max(btScalar(0), radius);
    }
  }
}

// Bullet damps as v *= (1 - d)^dt; a drag of k per second is v *= e^(-k dt).
btScalar BulletDamping(float drag) {
  return btScalar(1) - std::exp(-drag);
}

}  // namespace

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.proxy_) return;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->body = &body;
  proxy->id = nextBodyId_++;
  proxy->slot = bodies_.size();
  proxy->kinematicBuilt = body.isKinematic();
  body.physics_ = this;
  body.proxy_ = proxy.get();
  bodies_.push_back(std::move(proxy));
  BodyProxy& b = *body.proxy_;
  // The colliders below may belong to this body now.
  for (Collider* c : body.gameObject().FindAllInChildren<Collider>()) {
    if (c->proxy_) MarkCollider(*c->proxy_, true);
  }
  if (!body.isKinematic()) MarkBodyBuild(b);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  BodyProxy* b = body.proxy_;
  if (!b) return;
  TearDownRigid(*b);
  for (ColliderProxy* c : b->colliders) {
    Detach(*c);
    c->body = nullptr;
    MarkCollider(*c, true);
  }
  b->colliders.clear();
  if (b->pending) pendingBodies_[b->pendingIndex] = nullptr;
  body.physics_ = nullptr;
  body.proxy_ = nullptr;
  SwapRemove(bodies_, b->slot, &BodyProxy::slot);
  UpdateWatch(body.transform());
}

void PhysicsWorld::BodyModeChanged(RigidBody& body) {
  if (body.proxy_) MarkBodyMode(*body.proxy_);
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
  BodyProxy* b = body.proxy_;
  if (!b || !b->rigid) return;
  btRigidBody& rigid = *b->rigid;
  rigid.setMassProps(body.mass(), InertiaOf(*rigid.getCollisionShape(), body.mass()));
  rigid.updateInertiaTensor();
  if (body.useGravity()) {
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(ToBt(gravity_));
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0, 0, 0));
  }
  rigid.setDamping(BulletDamping(body.drag()), BulletDamping(body.angularDrag()));
  rigid.activate(true);
}

void PhysicsWorld::MarkBodyMode(BodyProxy& body) {
  body.modeDirty = true;
  if (body.pending) return;
  body.pending = true;
  body.pendingIndex = pendingBodies_.size();
  pendingBodies_.push_back(&body);
}

void PhysicsWorld::MarkBodyBuild(BodyProxy& body) {
  body.needsBuild = true;
  if (body.pending) return;
  body.pending = true;
  body.pendingIndex = pendingBodies_.size();
  pendingBodies_.push_back(&body);
}

// One btRigidBody for a dynamic body, at the body's transform: its single
// collider's own shape when it can be (the piece's case), else the compound
// of its solid colliders centred on their volume-weighted centre.
void PhysicsWorld::BuildRigid(BodyProxy& b) {
  TearDownRigid(b);
  RigidBody& rb = *b.body;
  if (rb.isKinematic()) return;
  Transform& t = rb.transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  if (!IsSane(p) || !IsFinite(q)) {
    ReportBadBodyPose(b, p);
    return;
  }
  b.reportedBadPose = false;
  const btTransform bodyPose = ToBt(p, q);
  const btTransform toBody = bodyPose.inverse();

  btVector3 center(0, 0, 0);
  btScalar totalVolume = 0;
  for (ColliderProxy* c : b.colliders) {
    if (c->placement != ColliderProxy::Placement::Compound || !c->shape) continue;
    const Transform& ct = c->collider->transform();
    c->builtPosition = ct.position();
    c->builtRotation = ct.rotation();
    c->childInBody = toBody * ColliderPose(c->builtPosition, c->builtRotation, c->offset);
    btVector3 lo, hi;
    c->shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    const btScalar volume = std::max(btScalar(1e-9f), extent.x() * extent.y() * extent.z());
    center += c->childInBody.getOrigin() * volume;
    totalVolume += volume;
    b.children.push_back(c);
  }
  btCollisionShape* shape = nullptr;
  if (b.children.empty()) {
    b.shape = std::make_unique<btEmptyShape>();
    shape = b.shape.get();
  } else if (b.children.size() == 1 && NearlyEqual(Shift(b.children[0]->childInBody.getOrigin()),
                                                   b.children[0]->childInBody)) {
    ColliderProxy& only = *b.children[0];
    center = only.childInBody.getOrigin();
    only.childIndex = 0;
    shape = only.shape.get();
  } else {
    center /= totalVolume;
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderProxy& c = *b.children[i];
      btTransform local = c.childInBody;
      local.setOrigin(local.getOrigin() - center);
      compound->addChildShape(local, c.shape.get());
      c.childIndex = static_cast<int>(i);
    }
    b.compound = compound.get();
    b.shape = std::move(compound);
    shape = b.shape.get();
  }
  b.centerOfMass = center;

  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, shape,
                                                InertiaOf(*shape, rb.mass()));
  info.m_startWorldTransform = bodyPose * Shift(center);
  info.m_friction = kFriction;
  info.m_restitution = kRestitution;
  info.m_linearDamping = BulletDamping(rb.drag());
  info.m_angularDamping = BulletDamping(rb.angularDrag());
  auto rigid = std::make_unique<btRigidBody>(info);
  if (!rb.useGravity()) {
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid->setGravity(btVector3(0, 0, 0));
  }
  if (shape->isConvex()) {
    // Continuous collision: a body moving faster than a few centimetres a
    // step is stopped where it meets a surface instead of sinking a step's
    // travel into it (a piece frozen at its first ground contact would stay
    // sunk). Bullet offers this to convex shapes only.
    rigid->setCcdMotionThreshold(kCcdMotion);
    rigid->setCcdSweptSphereRadius(InscribedRadius(*shape));
  }
  rigid->setLinearVelocity(ToBt(rb.velocity_));
  rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
  rigid->setUserPointer(&b);
  rigid->setUserIndex(b.id);
  rigid->setUserIndex2(1);
  const int group = b.children.empty() ? PhysicsGroup::kNone : PhysicsGroup::kDynamicSolid;
  bullet_->addRigidBody(rigid.get(), group, PhysicsGroup::MaskFor(group));
  b.rigid = std::move(rigid);
  b.dynamicSlot = dynamicBodies_.size();
  dynamicBodies_.push_back(&b);
  b.writtenPosition = p;
  b.writtenRotation = q;
  UpdateWatch(t);
}

// Takes a dynamic body's btRigidBody out, keeping its velocities on the
// RigidBody for the next build.
void PhysicsWorld::TearDownRigid(BodyProxy& b) {
  if (!b.rigid) return;
  b.body->velocity_ = FromBt(b.rigid->getLinearVelocity());
  b.body->angularVelocity_ = FromBt(b.rigid->getAngularVelocity());
  bullet_->removeRigidBody(b.rigid.get());
  b.rigid.reset();
  b.shape.reset();
  b.compound = nullptr;
  for (ColliderProxy* c : b.children) c->childIndex = -1;
  b.children.clear();
  if (b.dynamicSlot + 1 != dynamicBodies_.size()) {
    dynamicBodies_[b.dynamicSlot] = dynamicBodies_.back();
    dynamicBodies_[b.dynamicSlot]->dynamicSlot = b.dynamicSlot;
  }
  dynamicBodies_.pop_back();
}

void PhysicsWorld::ReportBadBodyPose(BodyProxy& body, const Vector3& position) {
  if (body.reportedBadPose) return;
  body.reportedBadPose = true;
  Debug::LogError(Describe(*body.body) + ": its world position " + Format(position) +
                  " is not a usable number; give its transform finite values. Until then the body "
                  "stays where it was.");
}

void PhysicsWorld::ApplyPendingForces() {
  for (BodyProxy* b : dynamicBodies_) {
    RigidBody& rb = *b->body;
    btRigidBody& rigid = *b->rigid;
    if (rb.pendingForce_ != Vector3(0) || rb.pendingImpulse_ != Vector3(0)) {
      rigid.activate(true);
      rigid.applyCentralForce(ToBt(rb.pendingForce_));
      rigid.applyCentralImpulse(ToBt(rb.pendingImpulse_));
      rb.pendingForce_ = Vector3(0);
      rb.pendingImpulse_ = Vector3(0);
    }
    b->velocityBeforePreviousStep = b->velocityBeforeStep;
    b->velocityBeforeStep = rigid.getLinearVelocity();
  }
}

}  // namespace Platform
