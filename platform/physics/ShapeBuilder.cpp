#include "platform/physics/ShapeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/physics/BulletMath.hpp"

namespace Platform {
namespace {

// Bullet's default margin, shrunk for small shapes so the margin never eats
// the shape (a box's margin sits inside its extents).
constexpr btScalar kDefaultMargin = 0.04f;
// Hulls grow by their margin; keep it to a centimetre.
constexpr btScalar kHullMargin = 0.01f;

using BulletMath::Format;

bool IsPositive(float v) {
  return std::isfinite(v) && v > 0;
}

BuiltShape Refuse(std::string why) {
  BuiltShape out;
  out.error = std::move(why);
  return out;
}

BuiltShape BuildBox(const ColliderShape& spec, const Vector3& scale) {
  if (!IsPositive(spec.size.x) || !IsPositive(spec.size.y) || !IsPositive(spec.size.z)) {
    return Refuse("size " + Format(spec.size) +
                  " needs every axis greater than 0; give it a positive size with SetSize");
  }
  const Vector3 half = glm::abs(spec.size * scale) * 0.5f;
  if (half.x <= 0 || half.y <= 0 || half.z <= 0) return {};
  if (!BulletMath::IsSane(half)) {
    return Refuse("size " + Format(spec.size) +
                  " times the scale is beyond the world's size; make it smaller");
  }
  auto box = std::make_unique<btBoxShape>(BulletMath::ToBt(half));
  box->setMargin(std::min(kDefaultMargin, btScalar(0.25f) * std::min({half.x, half.y, half.z})));
  BuiltShape out;
  out.shape = std::move(box);
  return out;
}

BuiltShape BuildSphere(const ColliderShape& spec, const Vector3& scale) {
  if (!IsPositive(spec.radius)) {
    return Refuse("radius " + Format(spec.radius) +
                  " must be greater than 0; give it a positive radius with SetRadius");
  }
  const Vector3 a = glm::abs(scale);
  const float radius = spec.radius * std::max({a.x, a.y, a.z});
  if (radius <= 0) return {};
  if (!BulletMath::IsSane(radius))
    return Refuse("radius " + Format(spec.radius) + " times the scale is beyond the world's size");
  BuiltShape out;
  out.shape = std::make_unique<btSphereShape>(radius);
  return out;
}

BuiltShape BuildCapsule(const ColliderShape& spec, const Vector3& scale) {
  if (spec.direction < 0 || spec.direction > 2) {
    return Refuse("direction " + std::to_string(spec.direction) +
                  " is not an axis; use 0 (x), 1 (y) or 2 (z)");
  }
  if (!IsPositive(spec.radius)) {
    return Refuse("radius " + Format(spec.radius) +
                  " must be greater than 0; give it a positive radius with SetRadius");
  }
  if (!std::isfinite(spec.height) || spec.height < 0) {
    return Refuse("height " + Format(spec.height) +
                  " must be 0 or more; give it a height with SetHeight");
  }
  const Vector3 a = glm::abs(scale);
  const int d = spec.direction;
  const float axisScale = a[d];
  const float sideScale = std::max(a[(d + 1) % 3], a[(d + 2) % 3]);
  const float radius = spec.radius * sideScale;
  if (radius <= 0) return {};
  const float total = spec.height * axisScale;
  if (!BulletMath::IsSane(radius) || !BulletMath::IsSane(total)) {
    return Refuse("radius and height times the scale are beyond the world's size");
  }
  // Bullet's capsule height is the straight part between the cap centres.
  const float straight = std::max(0.0f, total - 2 * radius);
  BuiltShape out;
  if (d == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
  } else if (d == 1) {
    out.shape = std::make_unique<btCapsuleShape>(radius, straight);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
  }
  return out;
}

// True when the points are the eight corners of a box around the origin
// (every point on a corner of their bounds, every corner taken), as a box
// mesh's vertices or MeshCollider::SetBox give. A box off the origin keeps
// its hull: the body's centre of mass stays where the hull puts it.
bool IsCentredBox(const std::vector<Vector3>& points, const Vector3& lo, const Vector3& hi) {
  const Vector3 extent = hi - lo;
  if (extent.x <= 0 || extent.y <= 0 || extent.z <= 0) return false;
  // Vertices written out by a tool may be a rounding step off.
  const float tolerance = 1e-5f * std::max({extent.x, extent.y, extent.z});
  const auto near = [tolerance](float a, float b) { return std::fabs(a - b) <= tolerance; };
  if (!near(lo.x, -hi.x) || !near(lo.y, -hi.y) || !near(lo.z, -hi.z)) return false;
  unsigned corners = 0;
  for (const Vector3& p : points) {
    unsigned corner = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (near(p[axis], hi[axis])) {
        corner |= 1u << axis;
      } else if (!near(p[axis], lo[axis])) {
        return false;  // a point inside a face or the box: some other solid
      }
    }
    corners |= 1u << corner;
  }
  return corners == 0xFFu;
}

// The hull of a box as a box, so that box meets box on Bullet's box-box path
// instead of the general convex one. It keeps the hull's size: a hull is
// rounded by its margin outside its points, a box shape holds its margin
// inside its extents, so the box is the points' box grown by that margin and
// a piece rests at the same height on either.
BuiltShape HullOfBox(const Vector3& scaledCorner) {
  const Vector3 half = glm::abs(scaledCorner);
  if (!BulletMath::IsSane(half)) {
    return Refuse("points times the scale are beyond the world's size; make them smaller");
  }
  auto box = std::make_unique<btBoxShape>(BulletMath::ToBt(half + Vector3(kHullMargin)));
  box->setMargin(kHullMargin);
  BuiltShape out;
  out.shape = std::move(box);
  return out;
}

BuiltShape BuildHull(const ColliderShape& spec, const Vector3& scale) {
  if (!spec.points || spec.points->empty()) {
    return Refuse("has no points; give it the mesh's vertices with SetPoints (or SetBox)");
  }
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (const Vector3& p : *spec.points) {
    if (!BulletMath::IsSane(p))
      return Refuse("point " + Format(p) + " is not a usable number; give it finite vertices");
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (glm::length(hi - lo) <= 0) {
    return Refuse("points are all at " + Format(lo) +
                  ", which makes a hull of zero size; give it the mesh's vertices");
  }
  if (scale.x == 0 || scale.y == 0 || scale.z == 0) return {};
  if (IsCentredBox(*spec.points, lo, hi)) return HullOfBox(hi * scale);
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vector3& p : *spec.points) hull->addPoint(BulletMath::ToBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(kHullMargin);
  BuiltShape out;
  out.shape = std::move(hull);
  return out;
}

}  // namespace

BuiltShape BuildShape(const ColliderShape& spec, const Vector3& lossyScale) {
  if (!BulletMath::IsSane(spec.center)) {
    return Refuse("center " + Format(spec.center) +
                  " is not a usable number; give it a finite center with SetCenter");
  }
  if (!std::isfinite(lossyScale.x) || !std::isfinite(lossyScale.y) ||
      !std::isfinite(lossyScale.z)) {
    return Refuse("the object's scale " + Format(lossyScale) +
                  " is not a usable number; give the transform a finite scale");
  }
  BuiltShape out;
  switch (spec.kind) {
    case ColliderShape::Kind::Box:
      out = BuildBox(spec, lossyScale);
      break;
    case ColliderShape::Kind::Sphere:
      out = BuildSphere(spec, lossyScale);
      break;
    case ColliderShape::Kind::Capsule:
      out = BuildCapsule(spec, lossyScale);
      break;
    case ColliderShape::Kind::ConvexHull:
      out = BuildHull(spec, lossyScale);
      break;
  }
  // The centre moves with the scale, as the shape does.
  out.offset = spec.center * lossyScale;
  return out;
}

}  // namespace Platform
