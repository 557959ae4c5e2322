// PhysicsWorld, queries: the colliders touching a sphere, from the
// broadphase's boxes and then an exact test against each shape.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/BulletDynamicsWorld.hpp"
#include "platform/physics/BulletMath.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PhysicsWorldParts.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/SphereOverlap.hpp"

namespace Platform {

using namespace BulletMath;
using namespace PhysicsDetail;

// Returns the matches in a new vector on every call. The count from the overload below is dropped
// because the vector's size already gives it.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) {
  std::vector<Collider*> results;
  OverlapSphere(center, radius, results, layerMask);
  return results;
}

// Clears the caller's vector before anything else, so a rejected sphere leaves it empty and
// returns 0, while its storage can serve the next query. Triggers are not filtered out, so they
// are found like other colliders.
int PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                std::vector<Collider*>& results, int layerMask) {
  results.clear();
  if (!IsSane(center) || !IsSane(radius) || radius < 0) {
    Debug::LogError("Physics.OverlapSphere: centre " + Format(center) + " and radius " +
                    Format(radius) +
                    " are not a usable sphere; pass a finite centre and a radius of 0 or more. "
                    "Nothing is found.");
    return 0;
  }
  // Outside a step, queued changes and moved transforms are applied first, so the query sees
  // current poses. The sync skips pending colliders, which the first flush has to place, and may
  // itself mark others for rebuilding, for instance after a scale change. The second flush builds
  // those. During a step, Bullet's objects are left as they are.
  if (!stepping_) {
    Flush();
    SyncMovedTransforms();
    Flush();
  }
  // The sphere's bounding box picks the candidates: centre (1, 2, 3) with radius 2 gives (-1, 0,
  // 1) to (3, 4, 5). Its corners lie outside the sphere, hence the exact test afterwards.
  const btVector3 c = ToBt(center);
  const btVector3 reach(radius, radius, radius);
  CollectCandidates(c - reach, c + reach);

  auto test = [&](const ColliderProxy& proxy) {
    // Layer 3 is tested with bit 8, so a mask of 8 finds that layer alone and -1 finds all 32. The
    // shift needs a layer from 0 to 31.
    const int layer = proxy.collider->gameObject().layer();
    if ((static_cast<unsigned>(layerMask) & (1u << layer)) == 0) return;
    if (SphereOverlapsShape(c, radius, *proxy.shape, ShapeWorld(proxy)))
      results.push_back(proxy.collider);
  };
  for (const btCollisionObject* object : candidates_) {
    if (object->getUserIndex2() == 0) {
      test(*static_cast<const ColliderProxy*>(object->getUserPointer()));
    } else {
      // A body has one broadphase box for all its colliders, so each child is tested on its own
      // and may be found without its siblings.
      for (const ColliderProxy* child :
           static_cast<const BodyProxy*>(object->getUserPointer())->children)
        test(*child);
    }
  }
  // Tree order depends on how the broadphase is arranged; sorting by id gives callers an order
  // that does not.
  std::sort(results.begin(), results.end(),
            [](const Collider* x, const Collider* y) { return x->proxy_->id < y->proxy_->id; });
  return static_cast<int>(results.size());
}

// The Bullet objects whose broadphase box meets the query box, from both of
// the broadphase's trees. Walked here with a kept stack rather than through
// Bullet's aabbTest, which allocates two stacks per call.
void PhysicsWorld::CollectCandidates(const btVector3& lo, const btVector3& hi) {
  candidates_.clear();
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  for (const btDbvt& tree : broadphase_->m_sets) {
    if (!tree.m_root) continue;
    nodes_.clear();
    nodes_.push_back(tree.m_root);
    while (!nodes_.empty()) {
      const btDbvtNode* node = nodes_.back();
      nodes_.pop_back();
      // A parent's box encloses its children's, so a miss here rules out the whole subtree.
      if (!Intersect(node->volume, bounds)) continue;
      if (node->isinternal()) {
        nodes_.push_back(node->childs[0]);
        nodes_.push_back(node->childs[1]);
      } else {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
        candidates_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      }
    }
  }
}

// Gives the pose the exact test needs. A body without a compound carries the shape directly, so
// its own transform is enough. Otherwise the child's transform is applied within the body's:
// unrotated, a body at x = 10 with a child at x = 2 puts the shape at x = 12.
btTransform PhysicsWorld::ShapeWorld(const ColliderProxy& proxy) const {
  if (proxy.placement == ColliderProxy::Placement::Standalone)
    return proxy.object->getWorldTransform();
  const BodyProxy& body = *proxy.body;
  if (!body.compound) return body.rigid->getWorldTransform();
  return body.rigid->getWorldTransform() * body.compound->getChildTransform(proxy.childIndex);
}

}  // namespace Platform
