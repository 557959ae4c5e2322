#pragma once
// Bullet's discrete dynamics world with the per-step passes over every
// collision object taken out (internal to physics/).
//
// Stock Bullet walks all collision objects several times per step (AABB
// update, island tagging, kinematic state). Here each step only visits the
// dynamic bodies and the contact pairs, so standing pieces cost nothing. The
// physics world keeps every AABB itself: when it places or moves an object,
// when it teleports a body, and after each step for the awake dynamic bodies
// (so that queries between steps see where the bodies are).
//
// Assumes what the physics world guarantees: no constraints and no kinematic
// btRigidBody (kinematic colliders are btCollisionObjects).
#include <btBulletDynamicsCommon.h>

namespace Platform {

class BulletDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Nothing: the physics world has updated every AABB that changed.
  void updateAabbs() override {}
  // After integration: the AABBs of the awake dynamic bodies.
  void UpdateDynamicAabbs();

 protected:
  // Islands of dynamic bodies only: static and kinematic objects keep the
  // island tag -1 they were made with.
  void calculateSimulationIslands() override;
  // Kinematic btRigidBodies are never made, so there is no state to save.
  void saveKinematicState(btScalar) override {}
};

}  // namespace Platform
