#pragma once
// PhysicsWorld: the World's physics service, over Bullet.
//
// Colliders and rigid bodies register themselves from their enable
// callbacks (the service is made on first use); their disable callbacks take
// them out at once. Registration, shape and mode changes are applied in one
// flush before the next step or query, so building a city of thousands of
// pieces is one batch.
//
// Each fixed step (WorldService::FixedStep, after the fixed-update callbacks):
//   1. flush pending registrations and rebuilds;
//   2. sync: the watched transforms that moved since the last step move their
//      static and kinematic colliders (nothing else is visited), and a moved
//      dynamic body is teleported; what the sync found (a new scale, a new
//      parent body) is flushed too;
//   3. Bullet steps fixedDeltaTime (gravity -9.81 m/s² along y);
//   4. awake dynamic bodies write their pose back to their transforms;
//   5. contacts are read from Bullet's manifolds into the contact tracker;
//   6. the messages are delivered, after Bullet is done (see below).
//
// Messages. Trigger enter / stay / exit and collision begin go to every
// enabled component with the callback on the collider's object, and on its
// body's object when that is another one; both sides of a pair get theirs.
// A trigger pair needs a trigger and a body (kinematic counts); a collision
// pair needs two solid colliders and a dynamic body. A trigger pair begins
// when the shapes first overlap, stays every step while they do and ends when
// they part; a pair whose collider is disabled or destroyed just stops, with
// no exit. A handler may destroy, disable, move or create anything: each
// delivery first checks that both colliders are still the registrations the
// message was made for, and that the receiver is alive and enabled.
//
// Bad input (a non-finite pose, a zero or negative size, a bad capsule axis,
// an empty hull) leaves that collider or body out of the simulation with one
// error line naming the object and the fix; it comes back once fixed. No
// later step is affected.
//
// Limits, chosen for an arcade game: layers filter queries, not contacts; a
// kinematic collider pushes dynamic bodies out of itself but does not carry
// them along (the solver sees it at rest); continuous collision (no sinking
// or tunnelling at speed) covers bodies of one convex collider, the piece's
// case, not compounds.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/WorldService.hpp"
#include "platform/physics/ContactEvent.hpp"
#include "platform/physics/ContactTracker.hpp"
#include "platform/physics/LayerMask.hpp"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDbvtBroadphase;
class btTransform;
class btVector3;
struct btDbvtNode;

namespace Platform {

class BroadphaseFilter;
class BulletDynamicsWorld;
class Collider;
class Component;
class GameObject;
class RigidBody;
class Transform;
class World;
struct BodyProxy;
struct ColliderProxy;

class PhysicsWorld final : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics of one World (made on first use).
  static PhysicsWorld& Of(World& world);

  void FixedStep(World& world) override;

  // ---- queries ----
  // Every collider in physics touching the sphere whose object's layer is in
  // layerMask, triggers included, in registration order. Sees transforms as
  // they are now (moved ones are synced first). A non-finite centre or a
  // negative radius is refused with an error line and finds nothing.
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                       int layerMask = LayerMask::kEverything);
  // The same into a caller's vector (cleared first), allocating nothing once
  // it has grown; returns the count.
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                    int layerMask = LayerMask::kEverything);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& metresPerSecondSquared);

  // What the simulation holds, for tests and benchmarks.
  struct Stats {
    int colliders = 0;         // registered
    int bulletObjects = 0;     // collision objects in Bullet
    int dynamicBodies = 0;     // simulated btRigidBodies
    int broadphasePairs = 0;   // pairs the narrowphase visits each step
    int contactPairs = 0;      // pairs in contact after the last step
    int syncedTransforms = 0;  // moved transforms synced by the last step
  };
  Stats stats() const;

 private:
  friend class Collider;
  friend class RigidBody;

  // ---- registration (from the components) ----
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider, bool triggerChanged);
  RigidBody* AttachedBody(const Collider& collider) const;
  bool IsSimulated(const Collider& collider) const;
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void BodyModeChanged(RigidBody& body);
  void ApplyBodySettings(RigidBody& body);

  // ---- bookkeeping ----
  void MarkCollider(ColliderProxy& proxy, bool resolveBody);
  void MarkBodyMode(BodyProxy& body);
  void MarkBodyBuild(BodyProxy& body);
  void Flush();
  void OptimizeBroadphase();
  void PlaceCollider(ColliderProxy& proxy);
  void Detach(ColliderProxy& proxy);
  static BodyProxy* NearestBody(const Transform& from);
  void ResolveBody(ColliderProxy& proxy);
  void BuildRigid(BodyProxy& body);
  void TearDownRigid(BodyProxy& body);
  void UpdateWatch(Transform& transform);
  void ReportError(ColliderProxy& proxy, const std::string& why);

  // ---- the step ----
  enum class ComponentKind : uint8_t { Other, Collider, Body };
  static constexpr size_t kMaxKnownKinds = 64;
  ComponentKind KindOf(const Component& component);
  void SyncMovedTransforms();
  void SyncCollider(ColliderProxy& proxy, const Vector3& p, const Quaternion& q, const Vector3& s);
  void SyncBody(BodyProxy& body, const Vector3& p, const Quaternion& q);
  bool BodyChangedByParenting(const ColliderProxy& proxy) const;
  void ApplyPendingForces();
  void ReportBadBodyPose(BodyProxy& body, const Vector3& position);
  void WriteBackDynamicBodies();
  void GatherContacts();
  void DeliverEvents();
  bool StillValid(const ContactEvent& e) const;
  void DeliverSide(const ContactEvent& e, bool sideA);
  void CollectReceivers(GameObject& object, uint32_t callbackBit);

  static Vector3 ImpactVelocity(const ColliderProxy* a, const ColliderProxy* b);
  ColliderProxy* ProxyAt(const btCollisionObject* object, int childIndex) const;
  ColliderProxy* OnlyProxy(const btCollisionObject* object) const;
  btTransform ShapeWorld(const ColliderProxy& proxy) const;
  void CollectCandidates(const btVector3& lo, const btVector3& hi);

  World& world_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<BroadphaseFilter> filter_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<BulletDynamicsWorld> bullet_;

  std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order, swap-removed
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<BodyProxy*> dynamicBodies_;         // with a built btRigidBody
  std::vector<ColliderProxy*> pendingColliders_;  // null = removed since marked
  std::vector<BodyProxy*> pendingBodies_;
  uint32_t nextColliderId_ = 1;
  int nextBodyId_ = 0;

  ContactTracker tracker_;
  std::vector<ContactEvent> events_;
  std::vector<Ref<Component>> receivers_;
  std::vector<const btCollisionObject*> candidates_;                    // query scratch
  std::vector<std::pair<const std::type_info*, ComponentKind>> kinds_;  // by class, see KindOf
  std::vector<Transform*> moved_;         // sync scratch, swapped with the World's queue
  std::vector<const btDbvtNode*> nodes_;  // query scratch
  int syncedTransforms_ = 0;
  int addedInFlush_ = 0;   // standalone colliders placed by the running flush
  bool stepping_ = false;  // inside Bullet or reading it: no game code runs
};

}  // namespace Platform
