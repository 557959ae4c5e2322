#pragma once
// Money: one money bill (object tagged "Money"), made by the converter for
// every landed brick. It jumps into the money area and waits; when the
// tornado touches it, OnCollect adds its worth (always 50 gold) at once and
// animates it into the tornado.
//
// Removal: a picked-up bill destroys its object at the end of its pickup
// animation, and a bill still waiting goes with its level (the money area
// belongs to the level's converter), so a long session never piles up
// invisible bills.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/physics/Collider.hpp"

class Money : public Platform::Component {
 public:
  // The worth of every bill, whatever the brick or the Income level.
  static constexpr std::int32_t kWorth = 50;

  Platform::Ref<Platform::Collider> collider;
  std::int32_t moneyValue = 0;

  // Prepares a new bill and sends it into `pos` (its new parent). `value`
  // does not change the worth.
  void Initialize(Platform::Ref<Platform::Transform> pos, std::int32_t value);
  // Picks the bill up into `playerTransform`. `value` does not change the
  // amount added.
  void OnCollect(Platform::Ref<Platform::Transform> playerTransform, std::int32_t value);
  void CloseCollider();

  // Size of a bill at a Power level: 0.8 at 0, else (P + 1) x 0.4.
  static float SizeFor(std::int32_t powerLevel);
};
