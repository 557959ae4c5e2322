#pragma once
// Physics queries and settings of the current World, as game code asks for
// them ("the" physics):
//
//   int boundary = LayerMask::Of("MapBoundary");
//   if (Physics::OverlapSphere(nextPos, 0.5f, boundary).empty()) Move();
//
// Each call goes to World::Current()'s PhysicsWorld (made on first use).
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/physics/LayerMask.hpp"

namespace Platform {

class Collider;

namespace Physics {

// See PhysicsWorld::OverlapSphere.
std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                     int layerMask = LayerMask::kEverything);
int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                  int layerMask = LayerMask::kEverything);
Vector3 gravity();
void SetGravity(const Vector3& metresPerSecondSquared);

}  // namespace Physics
}  // namespace Platform
