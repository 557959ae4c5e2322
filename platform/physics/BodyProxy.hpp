#pragma once
// The physics world's record of one registered RigidBody (internal to
// physics/). A kinematic body has no Bullet object of its own: its colliders
// are kinematic collision objects. A dynamic body is one btRigidBody whose
// shape is the compound of its solid colliders (its triggers follow it as
// their own objects).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"

namespace Platform {

class RigidBody;
struct ColliderProxy;

struct BodyProxy {
  RigidBody* body = nullptr;
  int id = 0;                             // non-negative; the user index of its Bullet objects
  size_t slot = 0;                        // index in PhysicsWorld::bodies_
  std::vector<ColliderProxy*> colliders;  // attached, any placement

  // Dynamic only, while built. A body of one solid collider on its own object
  // uses that collider's shape directly (convex, so Bullet's continuous
  // collision works for it); others get a compound of their colliders, or an
  // empty shape when they have none.
  std::unique_ptr<btCollisionShape> shape;  // the compound or empty shape, when owned
  btCompoundShape* compound = nullptr;      // = shape when it is a compound
  std::unique_ptr<btRigidBody> rigid;
  std::vector<ColliderProxy*> children;  // compound child index -> collider
  btVector3 centerOfMass{0, 0, 0};       // the body's origin in its object's frame
  size_t dynamicSlot = 0;                // index in PhysicsWorld::dynamicBodies_
  // The pose the transform had after the last build or write-back: a
  // different one means game code moved (teleported) the body.
  Vector3 writtenPosition{0, 0, 0};
  Quaternion writtenRotation{1, 0, 0, 0};
  btVector3 velocityBeforeStep{0, 0, 0};  // linear, of the last two steps
  btVector3 velocityBeforePreviousStep{0, 0, 0};

  bool kinematicBuilt = true;  // the mode the colliders were placed for
  bool pending = false;        // in PhysicsWorld::pendingBodies_
  size_t pendingIndex = 0;
  bool modeDirty = false;   // isKinematic changed: place every collider again
  bool needsBuild = false;  // dynamic: (re)build the btRigidBody at the next flush
  bool reportedBadPose = false;
};

}  // namespace Platform
