#pragma once
// One contact message to deliver after a physics step (internal to
// physics/): what happened between colliders a and b. The colliders are named
// with their registration ids, so an event whose collider was disabled (and
// maybe enabled again) by an earlier handler is recognised as stale.
#include <array>
#include <cstdint>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/Collision.hpp"

namespace Platform {

class Collider;

struct ContactSample {
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};  // pointing from b towards a
  float separation = 0;
};

struct ContactEvent {
  enum class Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

  Kind kind = Kind::TriggerEnter;
  Ref<Collider> a;
  Ref<Collider> b;
  uint32_t idA = 0;
  uint32_t idB = 0;
  // Collision begin only.
  Vector3 relativeVelocity{0, 0, 0};  // b's velocity minus a's, before the step
  int sampleCount = 0;
  std::array<ContactSample, Collision::kMaxContacts> samples{};
};

}  // namespace Platform
