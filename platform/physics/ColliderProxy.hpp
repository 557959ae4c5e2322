#pragma once
// The physics world's record of one registered collider (internal to
// physics/). Lives from the collider's enable callback to its disable
// callback; the Collider points at it while it lives.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Math.hpp"

namespace Platform {

class Collider;
struct BodyProxy;

struct ColliderProxy {
  // Where the collider is in Bullet.
  enum class Placement {
    None,        // not in Bullet: waiting for the next flush, or left out (bad input, zero scale)
    Standalone,  // its own collision object following its transform (static, kinematic, body
                 // trigger)
    Compound,    // a child of its dynamic body's compound shape
  };

  Collider* collider = nullptr;
  // Unique per registration within one physics world, never reused: pair keys
  // and stale-event checks rely on it.
  uint32_t id = 0;
  size_t slot = 0;  // index in PhysicsWorld::colliders_
  BodyProxy* body = nullptr;
  Placement placement = Placement::None;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;             // Standalone only
  int childIndex = -1;                                   // Compound only, while the compound exists
  btTransform childInBody = btTransform::getIdentity();  // Compound: pose in the body's frame

  // The pose and scale Bullet was given, so an unchanged transform costs nothing.
  Vector3 builtPosition{0, 0, 0};
  Quaternion builtRotation{1, 0, 0, 0};
  Vector3 builtScale{1, 1, 1};
  Vector3 offset{0, 0, 0};  // scaled centre

  bool trigger = false;  // the flag the Bullet state was built with
  bool pending = false;  // in PhysicsWorld::pendingColliders_
  size_t pendingIndex = 0;
  bool resolveBody = true;    // find the owning body again at the next flush
  std::string reportedError;  // the last bad-input line logged, so it is logged once
  int activePairs = 0;        // pairs in the contact tracker naming this collider
};

}  // namespace Platform
