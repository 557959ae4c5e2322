#pragma once
// The player's tornado, built at the level's start point:
//
//   "Tornado"            kinematic rigid body, PlayerActor, CharacterMovement
//                        (the moved root; its contact reports reach both),
//                        BuildingShading (greys out what is too strong),
//                        BuildingFade (see-through what hides the funnel).
//     "Visual"           playerVisual, scaled with the upgrades: the funnel
//                        model, four bones stacked from the ground up, each
//                        holding a band of the funnel wider than the one
//                        below (a translucent grey "Shell" around a darker
//                        "Core", both turning: FunnelSwirl), so the leaning
//                        bones bend the funnel into the wind.
//     "ColliderWidth"    colliderWidth: the contact trigger, an upright
//                        capsule tall enough for the highest building, whose
//                        radius follows the z scale the width sets.
//     "Reach"            a see-through disc on the ground as wide as the
//                        contact trigger (ReachRing), which swells at each
//                        growth so every Width purchase shows.
//     "BrickCarrier"     brickParentTransform, spinning slowly above the
//                        funnel; "MoneyCarrier" moneyParentTransform spinning
//                        fast inside it (collected pieces and bills fly there).
//     "BrickSellStart", "CameraFollow", "MoneyTextParent", "TrailFollow",
//     "BuildingStorm", "DestructionParticle": the named points.
//     "Dust"             the swirling dust particles (tornadoParticle).
//     "LevelUp"          the burst played on every Power or Width upgrade.
//     "SellPointer"      a marker, hidden before the first frame.
#include "platform/core/Math.hpp"

namespace Platform {
class Transform;
class World;
}  // namespace Platform

namespace Game::Actors {
class PlayerActor;
}

namespace Content {

struct CityMaterials;

class TornadoTemplate {
 public:
  // World units per second before the multipliers: with the shipped speed
  // gain of 0.1 (it acts twice) a new tornado runs 8 m/s.
  static constexpr float kBaseSpeed = 80.0f;
  // The contact trigger: an upright capsule as tall as the highest building.
  // Its radius is scaled by the larger of its transform's x and z scales, so
  // the z scale the width sets (8 for a new tornado) makes it 2 m and every
  // Width or Power level widens it on all sides alike.
  static constexpr float kContactRadius = 0.25f;
  static constexpr float kContactHeight = 16.0f;

  static Game::Actors::PlayerActor& Build(Platform::World& world, Platform::Transform& parent,
                                          const Platform::Vector3& start,
                                          const CityMaterials& looks);
};

}  // namespace Content
