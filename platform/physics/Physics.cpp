/*
 * Stateless forwarding: the current World is looked up again on every call, so a gravity set here
 * stays with the World that was current then.
 */
#include "platform/physics/Physics.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace Platform::Physics {

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return PhysicsWorld::Of(World::Current()).OverlapSphere(center, radius, layerMask);
}

int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                  int layerMask) {
  return PhysicsWorld::Of(World::Current()).OverlapSphere(center, radius, results, layerMask);
}

Vector3 gravity() {
  return PhysicsWorld::Of(World::Current()).gravity();
}

// A vector that fails PhysicsWorld's IsSane check is logged and the old gravity stays, so
// gravity() may differ from what was passed.
void SetGravity(const Vector3& metresPerSecondSquared) {
  PhysicsWorld::Of(World::Current()).SetGravity(metresPerSecondSquared);
}

}  // namespace Platform::Physics
