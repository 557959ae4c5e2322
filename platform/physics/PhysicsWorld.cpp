#include "platform/physics/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/TypeName.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/BroadphaseFilter.hpp"
#include "platform/physics/BulletDynamicsWorld.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/ShapeBuilder.hpp"
#include "platform/physics/SphereOverlap.hpp"

namespace Platform {

using namespace BulletMath;

namespace {

constexpr btScalar kFriction = 0.6f;
constexpr btScalar kRestitution = 0.0f;
// A collision begins once the surfaces are this close (metres). Bullet's
// solver stops a body at the surface instead of inside it, so waiting for an
// overlap could miss a box settling on the ground. Triggers begin on overlap.
constexpr btScalar kContactOffset = 0.01f;
// Adding at least this many colliders at once (and a quarter of all) rebuilds
// the broadphase trees.
constexpr int kBulkAdd = 256;
// Continuous collision starts above this travel per step (metres).
constexpr btScalar kCcdMotion = 0.02f;

std::string Describe(const Component& c) {
  return SimpleTypeNameOf(typeid(c)) + " on '" + c.name() + "'";
}

// Where a collider's shape sits in the world: its object's pose, shifted by
// the scaled centre turned with the object.
btTransform ColliderPose(const Vector3& position, const Quaternion& rotation,
                         const Vector3& offset) {
  return btTransform(ToBt(rotation), ToBt(position + rotation * offset));
}

btTransform Shift(const btVector3& by) {
  return btTransform(btQuaternion::getIdentity(), by);
}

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

bool NearlyEqual(const btTransform& a, const btTransform& b) {
  constexpr btScalar kTolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::fabs(std::fabs(qa.dot(qb)) - 1) <= kTolerance;
}

// Bullet damps as v *= (1 - d)^dt; a drag of k per second is v *= e^(-k dt).
btScalar BulletDamping(float drag) {
  return btScalar(1) - std::exp(-drag);
}

template <class T>
void SwapRemove(std::vector<T>& items, size_t slot, size_t T::element_type::*slotMember) {
  if (slot + 1 != items.size()) {
    items[slot] = std::move(items.back());
    (*items[slot]).*slotMember = slot;
  }
  items.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- life

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // Look at every pair each step for AABBs that parted (Bullet's default is
  // 10% of them), so a pair leaves the narrowphase as soon as it separates.
  broadphase_->m_cupdates = 100;
  filter_ = std::make_unique<BroadphaseFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  bullet_ = std::make_unique<BulletDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                  solver_.get(), configuration_.get());
  bullet_->setForceUpdateAllAabbs(false);
  bullet_->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Normally empty: every component unregisters in its disable callback,
  // which the World runs before it drops its services.
  for (auto& b : bodies_) {
    TearDownRigid(*b);
    b->body->physics_ = nullptr;
    b->body->proxy_ = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) bullet_->removeCollisionObject(c->object.get());
    c->collider->physics_ = nullptr;
    c->collider->proxy_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  bullet_.reset();
  solver_.reset();
  broadphase_.reset();
  filter_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  return world.Service<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& metresPerSecondSquared) {
  if (!IsSane(metresPerSecondSquared)) {
    Debug::LogError("PhysicsWorld.SetGravity: " + Format(metresPerSecondSquared) +
                    " is not a usable number; gravity stays " + Format(gravity_) + ".");
    return;
  }
  gravity_ = metresPerSecondSquared;
  bullet_->setGravity(ToBt(gravity_));
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.colliders = static_cast<int>(colliders_.size());
  s.bulletObjects = bullet_->getNumCollisionObjects();
  s.dynamicBodies = static_cast<int>(dynamicBodies_.size());
  s.broadphasePairs = broadphase_->getOverlappingPairCache()->getNumOverlappingPairs();
  s.contactPairs = static_cast<int>(tracker_.activePairCount());
  s.syncedTransforms = syncedTransforms_;
  return s;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.proxy_) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->id = nextColliderId_++;
  proxy->slot = colliders_.size();
  proxy->trigger = collider.isTrigger();
  collider.physics_ = this;
  collider.proxy_ = proxy.get();
  colliders_.push_back(std::move(proxy));
  MarkCollider(*collider.proxy_, true);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  ColliderProxy* proxy = collider.proxy_;
  if (!proxy) return;
  tracker_.Forget(*proxy);
  Detach(*proxy);
  if (proxy->body) std::erase(proxy->body->colliders, proxy);
  if (proxy->pending) pendingColliders_[proxy->pendingIndex] = nullptr;
  collider.physics_ = nullptr;
  collider.proxy_ = nullptr;
  SwapRemove(colliders_, proxy->slot, &ColliderProxy::slot);
  UpdateWatch(collider.transform());
}

void PhysicsWorld::ColliderChanged(Collider& collider, bool triggerChanged) {
  ColliderProxy* proxy = collider.proxy_;
  if (!proxy) return;
  // A pair that turns from trigger to solid (or back) is another pair: the
  // old one stops without a message.
  if (triggerChanged) tracker_.Forget(*proxy);
  MarkCollider(*proxy, false);
}

RigidBody* PhysicsWorld::AttachedBody(const Collider& collider) const {
  if (!stepping_ && collider.proxy_ && collider.proxy_->resolveBody) {
    const_cast<PhysicsWorld*>(this)->Flush();
  }
  const ColliderProxy* proxy = collider.proxy_;
  return proxy && proxy->body ? proxy->body->body : nullptr;
}

bool PhysicsWorld::IsSimulated(const Collider& collider) const {
  if (!stepping_) const_cast<PhysicsWorld*>(this)->Flush();
  const ColliderProxy* proxy = collider.proxy_;
  if (!proxy || proxy->placement == ColliderProxy::Placement::None) return false;
  return proxy->placement == ColliderProxy::Placement::Standalone || proxy->childIndex >= 0;
}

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

// ---------------------------------------------------------------- bookkeeping

void PhysicsWorld::MarkCollider(ColliderProxy& proxy, bool resolveBody) {
  proxy.resolveBody = proxy.resolveBody || resolveBody;
  if (proxy.pending) return;
  proxy.pending = true;
  proxy.pendingIndex = pendingColliders_.size();
  pendingColliders_.push_back(&proxy);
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

// Applies everything marked since the last flush, in three phases: bodies
// that switched mode, then colliders (placed for their body's mode), then the
// dynamic bodies whose compound changed.
void PhysicsWorld::Flush() {
  if (pendingColliders_.empty() && pendingBodies_.empty()) return;
  for (size_t i = 0; i < pendingBodies_.size(); ++i) {
    BodyProxy* b = pendingBodies_[i];
    if (!b || !b->modeDirty) continue;
    b->modeDirty = false;
    const bool kinematic = b->body->isKinematic();
    if (kinematic == b->kinematicBuilt) continue;
    TearDownRigid(*b);
    b->kinematicBuilt = kinematic;
    if (kinematic) {
      // A body made kinematic stops; made dynamic again later, it starts still.
      b->body->velocity_ = Vector3(0);
      b->body->angularVelocity_ = Vector3(0);
    } else {
      b->needsBuild = true;
    }
    for (ColliderProxy* c : b->colliders) MarkCollider(*c, false);
  }
  for (size_t i = 0; i < pendingColliders_.size(); ++i) {
    ColliderProxy* c = pendingColliders_[i];
    if (!c) continue;
    c->pending = false;
    PlaceCollider(*c);
  }
  pendingColliders_.clear();
  for (size_t i = 0; i < pendingBodies_.size(); ++i) {
    BodyProxy* b = pendingBodies_[i];
    if (!b) continue;
    b->pending = false;
    if (b->needsBuild) {
      b->needsBuild = false;
      BuildRigid(*b);
    }
  }
  pendingBodies_.clear();
  if (addedSinceOptimize_ >= std::max(kBulkAdd, bullet_->getNumCollisionObjects() / 4))
    OptimizeBroadphase();
}

// Bullet's tree of proxies is built by inserting them one by one, which is
// poor for a city added in one go: queries then walk about four times as many
// nodes. New proxies first sit in the tree of moving proxies and move to the
// tree of resting ones over the next collide() calls, so those are run now,
// then both trees are rebuilt top-down (a few ms for 20,000 pieces). Bullet
// would then go on re-inserting the moved-in leaves one by one over the next
// hundred steps, bringing the poor tree back, so that is called off.
void PhysicsWorld::OptimizeBroadphase() {
  addedSinceOptimize_ = 0;
  for (int i = 0; i <= btDbvtBroadphase::STAGECOUNT; ++i)
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
  broadphase_->optimize();
  broadphase_->m_fixedleft = 0;
}

// Puts a collider into Bullet for what it is now: static, kinematic, a
// trigger following its body, or a child of its dynamic body's compound.
void PhysicsWorld::PlaceCollider(ColliderProxy& proxy) {
  Detach(proxy);
  if (proxy.resolveBody) {
    proxy.resolveBody = false;
    ResolveBody(proxy);
  }
  Collider& collider = *proxy.collider;
  Transform& t = collider.transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  const Vector3 s = t.lossyScale();
  proxy.builtPosition = p;
  proxy.builtRotation = q;
  proxy.builtScale = s;
  proxy.trigger = collider.isTrigger();
  UpdateWatch(t);
  if (!IsSane(p) || !IsFinite(q)) {
    ReportError(proxy, "its world position " + Format(p) +
                           " is not a usable number; give its transform finite values");
    return;
  }
  BuiltShape built = BuildShape(collider.shape(), s);
  if (!built.error.empty()) {
    ReportError(proxy, built.error);
    return;
  }
  proxy.reportedError.clear();
  proxy.shape = std::move(built.shape);
  proxy.offset = built.offset;
  if (!proxy.shape) return;  // scaled to nothing: out until it grows

  BodyProxy* body = proxy.body;
  if (body && !body->kinematicBuilt && !proxy.trigger) {
    proxy.placement = ColliderProxy::Placement::Compound;
    MarkBodyBuild(*body);
    return;
  }
  int group = PhysicsGroup::kStaticSolid;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (body) {
    group = proxy.trigger ? PhysicsGroup::kBodyTrigger : PhysicsGroup::kKinematicSolid;
    flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  } else if (proxy.trigger) {
    group = PhysicsGroup::kStaticTrigger;
  }
  if (proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(proxy.shape.get());
  object->setWorldTransform(ColliderPose(p, q, proxy.offset));
  object->setFriction(kFriction);
  object->setRestitution(kRestitution);
  object->setCollisionFlags(object->getCollisionFlags() | flags);
  // Static objects sleep, as Bullet's own static bodies do, so a resting
  // dynamic body next to them is not tested again; kinematic ones stay awake
  // so that a trigger standing still keeps reporting.
  object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object->setUserPointer(&proxy);
  object->setUserIndex(body ? body->id : -1);
  object->setUserIndex2(0);
  bullet_->addCollisionObject(object.get(), group, PhysicsGroup::MaskFor(group));
  proxy.object = std::move(object);
  proxy.placement = ColliderProxy::Placement::Standalone;
  ++addedSinceOptimize_;
}

// Takes a collider out of Bullet. A compound child takes its body's
// btRigidBody with it (the compound points at the child's shape); the body is
// built again at the next flush.
void PhysicsWorld::Detach(ColliderProxy& proxy) {
  switch (proxy.placement) {
    case ColliderProxy::Placement::Standalone:
      bullet_->removeCollisionObject(proxy.object.get());
      proxy.object.reset();
      break;
    case ColliderProxy::Placement::Compound:
      if (proxy.body) {
        TearDownRigid(*proxy.body);
        MarkBodyBuild(*proxy.body);
      }
      break;
    case ColliderProxy::Placement::None:
      break;
  }
  proxy.placement = ColliderProxy::Placement::None;
  proxy.childIndex = -1;
  proxy.shape.reset();
}

// The nearest registered RigidBody on this object or above.
BodyProxy* PhysicsWorld::NearestBody(const Transform& from) {
  for (const Transform* t = &from; t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* rb = dynamic_cast<RigidBody*>(component.get());
      if (rb && rb->proxy_) return rb->proxy_;
    }
  }
  return nullptr;
}

void PhysicsWorld::ResolveBody(ColliderProxy& proxy) {
  BodyProxy* found = NearestBody(proxy.collider->transform());
  if (found == proxy.body) return;
  if (proxy.body) std::erase(proxy.body->colliders, &proxy);
  proxy.body = found;
  if (found) found->colliders.push_back(&proxy);
}

bool PhysicsWorld::BodyChangedByParenting(const ColliderProxy& proxy) const {
  const Transform& t = proxy.collider->transform();
  if (proxy.body) return !t.IsChildOf(proxy.body->body->transform());
  return NearestBody(t) != nullptr;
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

// A transform is watched while something of ours follows it: a registered
// collider, or a dynamic body.
void PhysicsWorld::UpdateWatch(Transform& transform) {
  bool needed = false;
  for (const auto& component : transform.gameObject().components()) {
    if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->proxy_) needed = true;
    if (auto* rb = dynamic_cast<RigidBody*>(component.get());
        rb && rb->proxy_ && !rb->isKinematic())
      needed = true;
    if (needed) break;
  }
  if (transform.watched() != needed) transform.SetWatched(needed);
}

void PhysicsWorld::ReportError(ColliderProxy& proxy, const std::string& why) {
  std::string line =
      Describe(*proxy.collider) + ": " + why + ". Until then it is left out of physics.";
  if (line == proxy.reportedError) return;
  proxy.reportedError = line;
  Debug::LogError(std::move(line));
}

void PhysicsWorld::ReportBadBodyPose(BodyProxy& body, const Vector3& position) {
  if (body.reportedBadPose) return;
  body.reportedBadPose = true;
  Debug::LogError(Describe(*body.body) + ": its world position " + Format(position) +
                  " is not a usable number; give its transform finite values. Until then the body "
                  "stays where it was.");
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::FixedStep(World& world) {
  // Flush first so the transforms that newly placed colliders start watching
  // are taken (and found unchanged) in this same sync; flush again for what
  // the sync found (a new scale, a new parent, a pose usable again).
  Flush();
  SyncMovedTransforms();
  Flush();
  ApplyPendingForces();
  stepping_ = true;
  bullet_->stepSimulation(world.time().fixedDeltaTime, 0);
  WriteBackDynamicBodies();
  GatherContacts();
  stepping_ = false;
  DeliverEvents();
}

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
      if (auto* c = dynamic_cast<Collider*>(component.get())) {
        if (c->proxy_) SyncCollider(*c->proxy_, p, q, s);
      } else if (auto* rb = dynamic_cast<RigidBody*>(component.get())) {
        if (rb->proxy_) SyncBody(*rb->proxy_, p, q);
      }
    }
  }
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

ColliderProxy* PhysicsWorld::ProxyAt(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex2() == 0) return static_cast<ColliderProxy*>(object->getUserPointer());
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body->children.size() == 1) return body->children[0];
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size()) {
    return body->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// b's velocity relative to a as they met. Continuous collision stops a fast
// body at the surface one step before the contact is found, so the faster
// of the last two steps' velocities (before each step) is the impact's.
Vector3 PhysicsWorld::ImpactVelocity(const ColliderProxy* a, const ColliderProxy* b) {
  auto velocity = [](const ColliderProxy* c, bool previous) {
    if (c->placement != ColliderProxy::Placement::Compound) return Vector3(0);
    return FromBt(previous ? c->body->velocityBeforePreviousStep : c->body->velocityBeforeStep);
  };
  const Vector3 now = velocity(b, false) - velocity(a, false);
  const Vector3 before = velocity(b, true) - velocity(a, true);
  return glm::dot(before, before) > glm::dot(now, now) ? before : now;
}

// Reads every manifold point into the tracker. Nothing here calls game code.
void PhysicsWorld::GatherContacts() {
  tracker_.BeginStep();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      ColliderProxy* a = ProxyAt(m->getBody0(), pt.m_index0);
      ColliderProxy* b = ProxyAt(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      const bool trigger = a->trigger || b->trigger;
      const bool aDynamic = a->placement == ColliderProxy::Placement::Compound;
      const bool bDynamic = b->placement == ColliderProxy::Placement::Compound;
      if (trigger ? !(a->body || b->body) : !(aDynamic || bDynamic)) continue;
      const btScalar distance = pt.getDistance();
      // A trigger touches only while the shapes overlap; a collision pair
      // stays in contact while Bullet keeps the point (about 2 cm), so a
      // resting body does not begin again at every bounce of the solver.
      if (trigger && distance > 0) continue;
      ContactSample sample;
      sample.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      sample.normal =
          FromBt(pt.m_normalWorldOnB);  // points from body1 towards body0, that is towards a
      sample.separation = distance;
      tracker_.Touch(*a, *b, trigger, trigger || distance <= kContactOffset, sample,
                     trigger ? Vector3(0) : ImpactVelocity(a, b));
    }
  }
  tracker_.EndStep(events_);
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    DeliverSide(events_[i], true);
    DeliverSide(events_[i], false);
  }
  events_.clear();
}

// Both colliders alive and still the registrations the event was made for.
bool PhysicsWorld::StillValid(const ContactEvent& e) const {
  const Collider* a = e.a.Get();
  const Collider* b = e.b.Get();
  return a && b && a->proxy_ && b->proxy_ && a->proxy_->id == e.idA && b->proxy_->id == e.idB;
}

void PhysicsWorld::CollectReceivers(GameObject& object, uint32_t callbackBit) {
  for (const auto& component : object.components()) {
    if (component->callbackMask() & callbackBit) receivers_.emplace_back(component.get());
  }
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, bool sideA) {
  if (!StillValid(e)) return;
  Collider& self = sideA ? *e.a : *e.b;
  Collider& other = sideA ? *e.b : *e.a;
  const bool collision = e.kind == ContactEvent::Kind::CollisionEnter;
  const uint32_t bit = collision ? kCallbackCollision : kCallbackTrigger;
  receivers_.clear();
  CollectReceivers(self.gameObject(), bit);
  if (BodyProxy* body = self.proxy_->body;
      body && &body->body->gameObject() != &self.gameObject()) {
    CollectReceivers(body->body->gameObject(), bit);
  }
  if (receivers_.empty()) return;

  Collision info;
  if (collision) {
    info.other = &other;
    info.otherBody = other.proxy_->body ? other.proxy_->body->body : nullptr;
    info.relative = sideA ? e.relativeVelocity : -e.relativeVelocity;
    info.count = e.sampleCount;
    for (int i = 0; i < e.sampleCount; ++i) {
      const ContactSample& s = e.samples[static_cast<size_t>(i)];
      ContactPoint& c = info.contacts[static_cast<size_t>(i)];
      c.point = s.point;
      c.normal = sideA ? s.normal : -s.normal;
      c.separation = s.separation;
      c.thisCollider = &self;
      c.otherCollider = &other;
    }
  }
  // Handlers may disable, destroy or add anything: everything is checked
  // again before each call. Receivers added meanwhile wait for the next step.
  for (size_t i = 0; i < receivers_.size(); ++i) {
    if (!StillValid(e)) return;
    Component* c = receivers_[i].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case ContactEvent::Kind::TriggerEnter:
        world_.Guard(c, "OnTriggerBegin", [&] { c->OnTriggerBegin(other); });
        break;
      case ContactEvent::Kind::TriggerStay:
        world_.Guard(c, "OnTriggerContinue", [&] { c->OnTriggerContinue(other); });
        break;
      case ContactEvent::Kind::TriggerExit:
        world_.Guard(c, "OnTriggerEnd", [&] { c->OnTriggerEnd(other); });
        break;
      case ContactEvent::Kind::CollisionEnter:
        world_.Guard(c, "OnCollisionBegin", [&] { c->OnCollisionBegin(info); });
        break;
    }
  }
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) {
  std::vector<Collider*> results;
  OverlapSphereNonAlloc(center, radius, results, layerMask);
  return results;
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius,
                                        std::vector<Collider*>& results, int layerMask) {
  results.clear();
  if (!IsSane(center) || !IsSane(radius) || radius < 0) {
    Debug::LogError("Physics.OverlapSphere: centre " + Format(center) + " and radius " +
                    Format(radius) +
                    " are not a usable sphere; pass a finite centre and a radius of 0 or more. "
                    "Nothing is found.");
    return 0;
  }
  if (!stepping_) {
    Flush();
    SyncMovedTransforms();
    Flush();
  }
  const btVector3 c = ToBt(center);
  const btVector3 reach(radius, radius, radius);
  CollectCandidates(c - reach, c + reach);

  auto test = [&](const ColliderProxy& proxy) {
    const int layer = proxy.collider->gameObject().layer();
    if ((static_cast<unsigned>(layerMask) & (1u << layer)) == 0) return;
    if (SphereOverlapsShape(c, radius, *proxy.shape, ShapeWorld(proxy)))
      results.push_back(proxy.collider);
  };
  for (const btCollisionObject* object : candidates_) {
    if (object->getUserIndex2() == 0) {
      test(*static_cast<const ColliderProxy*>(object->getUserPointer()));
    } else {
      for (const ColliderProxy* child :
           static_cast<const BodyProxy*>(object->getUserPointer())->children)
        test(*child);
    }
  }
  std::sort(results.begin(), results.end(),
            [](const Collider* x, const Collider* y) { return x->proxy_->id < y->proxy_->id; });
  return static_cast<int>(results.size());
}

// The Bullet objects whose broadphase box meets the query box, from both of
// the broadphase's trees. Walked here with a kept stack rather than through
// Bullet's aabbTest, which allocates two stacks per call.
void PhysicsWorld::CollectCandidates(const btVector3& lo, const btVector3& hi) {
  candidates_.clear();
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  for (const btDbvt& tree : broadphase_->m_sets) {
    if (!tree.m_root) continue;
    nodes_.clear();
    nodes_.push_back(tree.m_root);
    while (!nodes_.empty()) {
      const btDbvtNode* node = nodes_.back();
      nodes_.pop_back();
      if (!Intersect(node->volume, bounds)) continue;
      if (node->isinternal()) {
        nodes_.push_back(node->childs[0]);
        nodes_.push_back(node->childs[1]);
      } else {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        candidates_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
    }
  }
}

btTransform PhysicsWorld::ShapeWorld(const ColliderProxy& proxy) const {
  if (proxy.placement == ColliderProxy::Placement::Standalone)
    return proxy.object->getWorldTransform();
  const BodyProxy& body = *proxy.body;
  if (!body.compound) return body.rigid->getWorldTransform();
  return body.rigid->getWorldTransform() * body.compound->getChildTransform(proxy.childIndex);
}

}  // namespace Platform
