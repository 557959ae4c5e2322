#pragma once
// Exact test of a sphere against one collider's Bullet shape (internal to
// physics/), after the broadphase has found the candidates. Boxes, spheres
// and capsules are tested in closed form; hulls with GJK.
#include <btBulletDynamicsCommon.h>

namespace Platform {

// True when the sphere and the shape (placed at `shapeWorld`) touch or overlap.
bool SphereOverlapsShape(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                         const btTransform& shapeWorld);

}  // namespace Platform
