#include "platform/physics/BulletDynamicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace Platform {

void BulletDynamicsWorld::UpdateDynamicAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

// The same as Bullet's updateActivationState + findUnions +
// storeIslandActivationState, restricted to the dynamic bodies.
void BulletDynamicsWorld::calculateSimulationIslands() {
  btSimulationIslandManager& islands = *getSimulationIslandManager();
  const int count = m_nonStaticRigidBodies.size();
  for (int i = 0; i < count; ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setIslandTag(i);
    body->setCompanionId(-1);
    body->setHitFraction(btScalar(1));
  }
  islands.initUnionFind(count);
  islands.findUnions(getDispatcher(), this);
  btUnionFind& unionFind = islands.getUnionFind();
  // Two dynamic bodies about to meet (a predictive contact of continuous
  // collision) are solved together too.
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    const btCollisionObject* a = m_predictiveManifolds[i]->getBody0();
    const btCollisionObject* b = m_predictiveManifolds[i]->getBody1();
    if (!a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject()) {
      unionFind.unite(a->getIslandTag(), b->getIslandTag());
    }
  }
  for (int i = 0; i < count; ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setIslandTag(unionFind.find(i));
    // Island building reads each element's index into the object array.
    unionFind.getElement(i).m_sz = body->getWorldArrayIndex();
    body->setCompanionId(-1);
  }
}

}  // namespace Platform
