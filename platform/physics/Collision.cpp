/*
 * Reaches the other side's object and transform through its collider, so other must not be null.
 */
#include "platform/physics/Collision.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace Platform {

GameObject& Collision::gameObject() const {
  return other->gameObject();
}
Transform& Collision::transform() const {
  return other->transform();
}

}  // namespace Platform
