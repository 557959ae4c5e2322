// PhysicsWorld: its life, the fixed step's phases, and the colliders'
// registration and placement in Bullet. The rest of the service is in
// PhysicsWorldBodies.cpp (rigid bodies), PhysicsWorldSync.cpp (transforms to
// Bullet and back), PhysicsWorldContacts.cpp (contacts read and delivered)
// and PhysicsWorldQueries.cpp (sphere queries).
#include "platform/physics/PhysicsWorld.hpp"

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
#include "platform/physics/PhysicsWorldParts.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/ShapeBuilder.hpp"

namespace Platform {

using namespace BulletMath;
using namespace PhysicsDetail;

namespace {

// Adding at least this many colliders in one flush (and a quarter of all)
// rebuilds the broadphase trees: a city built in one go. Pieces frozen or let
// fall one by one during play are not counted up towards a rebuild, which
// would then cost a few milliseconds in a frame of play every few seconds.
constexpr int kBulkAdd = 256;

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

// ---------------------------------------------------------------- colliders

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

// ---------------------------------------------------------------- bookkeeping

void PhysicsWorld::MarkCollider(ColliderProxy& proxy, bool resolveBody) {
  proxy.resolveBody = proxy.resolveBody || resolveBody;
  if (proxy.pending) return;
  proxy.pending = true;
  proxy.pendingIndex = pendingColliders_.size();
  pendingColliders_.push_back(&proxy);
}

// Applies everything marked since the last flush, in three phases: bodies
// that switched mode, then colliders (placed for their body's mode), then the
// dynamic bodies whose compound changed.
void PhysicsWorld::Flush() {
  if (pendingColliders_.empty() && pendingBodies_.empty()) return;
  addedInFlush_ = 0;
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
  if (addedInFlush_ >= std::max(kBulkAdd, bullet_->getNumCollisionObjects() / 4))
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
  addedInFlush_ = 0;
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
  ++addedInFlush_;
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

// A transform is watched while something of ours follows it: a registered
// collider, or a dynamic body.
void PhysicsWorld::UpdateWatch(Transform& transform) {
  bool needed = false;
  for (const auto& component : transform.gameObject().components()) {
    switch (KindOf(*component)) {
      case ComponentKind::Collider:
        needed = static_cast<Collider*>(component.get())->proxy_ != nullptr;
        break;
      case ComponentKind::Body: {
        auto* rb = static_cast<RigidBody*>(component.get());
        needed = rb->proxy_ && !rb->isKinematic();
        break;
      }
      case ComponentKind::Other:
        break;
    }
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

}  // namespace Platform
