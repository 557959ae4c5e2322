/*
 * Tests a query sphere against one shape, choosing the method by Bullet's shape type. For boxes
 * and capsules the sphere's centre is moved into the shape's own frame, and its squared distance
 * to the closest point is compared with the squared reach, which avoids a square root. Other
 * convex shapes go to Bullet's GJK detector in world space. Touching counts as overlap throughout.
 */
#include "platform/physics/SphereOverlap.hpp"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace Platform {
namespace {

// With half extents (1, 1, 1), a centre at (3, 0, 0) clamps to (1, 0, 0); the squared distance 4
// equals radius 2 squared, so they touch. A centre inside the box clamps to itself, giving
// distance 0.
bool SphereOverlapsBox(const btVector3& local, btScalar radius, const btBoxShape& box) {
  const btVector3 half = box.getHalfExtentsWithMargin();
  const btVector3 closest(std::clamp(local.x(), -half.x(), half.x()),
                          std::clamp(local.y(), -half.y(), half.y()),
                          std::clamp(local.z(), -half.z(), half.z()));
  return (local - closest).length2() <= radius * radius;
}

bool SphereOverlapsCapsule(const btVector3& local, btScalar radius, const btCapsuleShape& capsule) {
  const int axis = capsule.getUpAxis();
  const btScalar half = capsule.getHalfHeight();
  btVector3 closest(0, 0, 0);
  // Only the up axis is clamped; the others stay 0, so this is the closest point on the segment
  // between the cap centres.
  closest[axis] = std::clamp(local[axis], -half, half);
  const btScalar reach = radius + capsule.getRadius();
  return (local - closest).length2() <= reach * reach;
}

bool SphereOverlapsConvex(const btVector3& center, btScalar radius, const btConvexShape& convex,
                          const btTransform& shapeWorld) {
  // The sphere as a point with a margin of its radius: GJK measures the
  // distance between the margin-rounded shapes.
  btSphereShape sphere(radius);
  btVoronoiSimplexSolver simplex;
  // Covers deep overlap, where GJK alone finds no separating distance; the depth then arrives as a
  // negative m_distance.
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector detector(&sphere, &convex, &simplex, &penetration);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = btTransform(btQuaternion::getIdentity(), center);
  input.m_transformB = shapeWorld;
  btPointCollector result;
  detector.getClosestPoints(input, result, nullptr);
  return result.m_hasResult && result.m_distance <= 0;
}

}  // namespace

bool SphereOverlapsShape(const btVector3& center, btScalar radius, const btCollisionShape& shape,
                         const btTransform& shapeWorld) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // invXform inverts by transposing the rotation, so shapeWorld must carry no scale. The
      // radius then keeps its length in the box's frame.
      return SphereOverlapsBox(shapeWorld.invXform(center), radius,
                               static_cast<const btBoxShape&>(shape));
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
      return (center - shapeWorld.getOrigin()).length2() <= reach * reach;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
      return SphereOverlapsCapsule(shapeWorld.invXform(center), radius,
                                   static_cast<const btCapsuleShape&>(shape));
    default:
      if (shape.isConvex()) {
        return SphereOverlapsConvex(center, radius, static_cast<const btConvexShape&>(shape),
                                    shapeWorld);
      }
      return false;
  }
}

}  // namespace Platform
