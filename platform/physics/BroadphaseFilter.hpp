#pragma once
// Which pairs of Bullet objects the broadphase may pair at all (internal to
// physics/).
//
// Every Bullet object carries one group bit saying what it is. A pair is
// made only when it can produce a message or a push: at least one side must
// be a trigger with a body, a static trigger meeting a body, or a dynamic
// body. So two static colliders, a kinematic piece resting against another,
// or a kinematic piece inside a static building never become a pair, and
// thousands of standing pieces cost the narrowphase nothing. Colliders of one
// body never pair with each other either.
//
// Pairs are filtered when they are made, so an object whose group changes is
// taken out of the broadphase and put back.
#include <btBulletDynamicsCommon.h>

namespace Platform {

namespace PhysicsGroup {
inline constexpr int kNone = 0;            // a dynamic body without colliders
inline constexpr int kStaticSolid = 1;     // collider without a body
inline constexpr int kStaticTrigger = 2;   // trigger without a body
inline constexpr int kKinematicSolid = 4;  // collider of a kinematic body
inline constexpr int kBodyTrigger = 8;     // trigger of a kinematic or dynamic body
inline constexpr int kDynamicSolid = 16;   // the colliders of a dynamic body, as one compound

// The groups a group may pair with (symmetric).
constexpr int MaskFor(int group) {
  switch (group) {
    case kStaticSolid:
      return kBodyTrigger | kDynamicSolid;
    case kStaticTrigger:
      return kKinematicSolid | kBodyTrigger | kDynamicSolid;
    case kKinematicSolid:
      return kStaticTrigger | kBodyTrigger | kDynamicSolid;
    case kBodyTrigger:
      return kStaticSolid | kStaticTrigger | kKinematicSolid | kBodyTrigger | kDynamicSolid;
    case kDynamicSolid:
      return kStaticSolid | kStaticTrigger | kKinematicSolid | kBodyTrigger | kDynamicSolid;
    default:
      return 0;
  }
}
}  // namespace PhysicsGroup

// Group test plus "not the same body": each Bullet object's user index is its
// body's id, or -1 for a static collider.
class BroadphaseFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const int bodyA = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex();
    const int bodyB = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex();
    return bodyA < 0 || bodyA != bodyB;
  }
};

}  // namespace Platform
