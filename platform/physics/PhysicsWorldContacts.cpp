// PhysicsWorld, contacts: Bullet's manifold points read into the contact
// tracker during the step, and the messages it makes delivered after it.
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
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PhysicsWorldParts.hpp"
#include "platform/physics/RigidBody.hpp"

namespace Platform {

using namespace BulletMath;
using namespace PhysicsDetail;

namespace {

// A collision begins once the surfaces are this close (metres). Bullet's
// solver stops a body at the surface instead of inside it, so waiting for an
// overlap could miss a box settling on the ground. Triggers begin on overlap.
constexpr btScalar kContactOffset = 0.01f;

}  // namespace

ColliderProxy* PhysicsWorld::ProxyAt(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex2() == 0) return static_cast<ColliderProxy*>(object->getUserPointer());
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  if (body->children.size() == 1) return body->children[0];
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size()) {
    return body->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// b's velocity relative to a as they met. Continuous collision stops a fast
// body at the surface one step before the contact is found, so the faster
// of the last two steps' velocities (before each step) is the impact's.
Vector3 PhysicsWorld::ImpactVelocity(const ColliderProxy* a, const ColliderProxy* b) {
  auto velocity = [](const ColliderProxy* c, bool previous) {
    if (c->placement != ColliderProxy::Placement::Compound) return Vector3(0);
    return FromBt(previous ? c->body->velocityBeforePreviousStep : c->body->velocityBeforeStep);
  };
  const Vector3 now = velocity(b, false) - velocity(a, false);
  const Vector3 before = velocity(b, true) - velocity(a, true);
  return glm::dot(before, before) > glm::dot(now, now) ? before : now;
}

// The collider of a collision object when all its points name the same one
// (a standalone collider, or a body of one collider), else null.
ColliderProxy* PhysicsWorld::OnlyProxy(const btCollisionObject* object) const {
  if (object->getUserIndex2() == 0) return static_cast<ColliderProxy*>(object->getUserPointer());
  const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
  return body->children.size() == 1 ? body->children[0] : nullptr;
}

// Reads every manifold point into the tracker. Nothing here calls game code.
// A manifold between two single colliders (every piece's case) names the
// same pair at each of its points, so the pair is looked at once.
void PhysicsWorld::GatherContacts() {
  tracker_.BeginStep();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    ColliderProxy* onlyA = OnlyProxy(m->getBody0());
    ColliderProxy* onlyB = OnlyProxy(m->getBody1());
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    bool trigger = false;
    Vector3 impact(0);
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (k == 0 || !onlyA || !onlyB) {
        a = onlyA ? onlyA : ProxyAt(m->getBody0(), pt.m_index0);
        b = onlyB ? onlyB : ProxyAt(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b) continue;
        trigger = a->trigger || b->trigger;
        const bool aDynamic = a->placement == ColliderProxy::Placement::Compound;
        const bool bDynamic = b->placement == ColliderProxy::Placement::Compound;
        if (trigger ? !(a->body || b->body) : !(aDynamic || bDynamic)) {
          a = nullptr;  // a pair that makes no message
          continue;
        }
        impact = trigger ? Vector3(0) : ImpactVelocity(a, b);
      } else if (!a) {
        break;  // the same pair as the first point: no message either
      }
      if (!a || !b || a == b) continue;
      const btScalar distance = pt.getDistance();
      // A trigger touches only while the shapes overlap; a collision pair
      // stays in contact while Bullet keeps the point (about 2 cm), so a
      // resting body does not begin again at every bounce of the solver.
      if (trigger && distance > 0) continue;
      ContactSample sample;
      sample.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      sample.normal =
          FromBt(pt.m_normalWorldOnB);  // points from body1 towards body0, that is towards a
      sample.separation = distance;
      tracker_.Touch(*a, *b, trigger, trigger || distance <= kContactOffset, sample, impact);
    }
  }
  tracker_.EndStep(events_);
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::DeliverEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    DeliverSide(events_[i], true);
    DeliverSide(events_[i], false);
  }
  events_.clear();
}

// Both colliders alive and still the registrations the event was made for.
bool PhysicsWorld::StillValid(const ContactEvent& e) const {
  const Collider* a = e.a.Get();
  const Collider* b = e.b.Get();
  return a && b && a->proxy_ && b->proxy_ && a->proxy_->id == e.idA && b->proxy_->id == e.idB;
}

void PhysicsWorld::CollectReceivers(GameObject& object, uint32_t callbackBit) {
  for (const auto& component : object.components()) {
    if (component->callbackMask() & callbackBit) receivers_.emplace_back(component.get());
  }
}

void PhysicsWorld::DeliverSide(const ContactEvent& e, bool sideA) {
  if (!StillValid(e)) return;
  Collider& self = sideA ? *e.a : *e.b;
  Collider& other = sideA ? *e.b : *e.a;
  const bool collision = e.kind == ContactEvent::Kind::CollisionEnter;
  const uint32_t bit = collision ? kCallbackCollision : kCallbackTrigger;
  receivers_.clear();
  CollectReceivers(self.gameObject(), bit);
  if (BodyProxy* body = self.proxy_->body;
      body && &body->body->gameObject() != &self.gameObject()) {
    CollectReceivers(body->body->gameObject(), bit);
  }
  if (receivers_.empty()) return;

  Collision info;
  if (collision) {
    info.other = &other;
    info.otherBody = other.proxy_->body ? other.proxy_->body->body : nullptr;
    info.relative = sideA ? e.relativeVelocity : -e.relativeVelocity;
    info.count = e.sampleCount;
    for (int i = 0; i < e.sampleCount; ++i) {
      const ContactSample& s = e.samples[static_cast<size_t>(i)];
      ContactPoint& c = info.contacts[static_cast<size_t>(i)];
      c.point = s.point;
      c.normal = sideA ? s.normal : -s.normal;
      c.separation = s.separation;
      c.thisCollider = &self;
      c.otherCollider = &other;
    }
  }
  // Handlers may disable, destroy or add anything: everything is checked
  // again before each call. Receivers added meanwhile wait for the next step.
  for (size_t i = 0; i < receivers_.size(); ++i) {
    if (!StillValid(e)) return;
    Component* c = receivers_[i].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case ContactEvent::Kind::TriggerEnter:
        world_.Guard(c, "OnTriggerBegin", [&] { c->OnTriggerBegin(other); });
        break;
      case ContactEvent::Kind::TriggerStay:
        world_.Guard(c, "OnTriggerContinue", [&] { c->OnTriggerContinue(other); });
        break;
      case ContactEvent::Kind::TriggerExit:
        world_.Guard(c, "OnTriggerEnd", [&] { c->OnTriggerEnd(other); });
        break;
      case ContactEvent::Kind::CollisionEnter:
        world_.Guard(c, "OnCollisionBegin", [&] { c->OnCollisionBegin(info); });
        break;
    }
  }
}

}  // namespace Platform
