#pragma once
// BuildingPiece: one piece of a building's piece model. It stands still
// (kinematic, mesh collider on, box collider off) until it is either
// collected by the tornado (OnDestruction: it flies a short arc inside the
// tornado, shrinks and is gone 2.7 s later) or let fall when its building is
// destroyed (ReleasePiece: dynamic, then resting on the ground or, at the
// latest 3 s later, wherever it is; resting pieces can still be collected).
//
// A plain component on the piece object, which carries the tag
// "BuildingPiece", its rigid body and both colliders.
#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/RigidBody.hpp"

namespace Game::Actors {
class Building;
}

class BuildingPiece : public Platform::Component {
 public:
  // Seconds after a release at which a piece still falling is frozen.
  static constexpr float kGroundTimeout = 3.0f;

  // The field name keeps its spelling ("Buidling"): kept as it stands, the scene content uses it.
  Platform::Ref<Game::Actors::Building> connectedBuidling;
  Platform::Ref<Platform::BoxCollider> onGroundedCollider;
  Platform::Ref<Platform::MeshCollider> meshCollider;
  Platform::Ref<Platform::RigidBody> rb;
  bool isReleased = false;  // kept for the layout; nothing reads it
  bool isGrounded = false;
  bool isDead = false;

  Game::Actors::Building* ConnectedBuilding() const { return connectedBuidling.Get(); }

  // Collected: called after the piece was put on the tornado's carrier.
  void OnDestruction();
  // Its building was destroyed: fall.
  void ReleasePiece();
  // Comes to rest (once; never after being collected).
  void HitGroundRoutine();

  // The collected piece's jump target in the carrier's space from the
  // drawn values: at least half a unit off the carrier's axis in x and z
  // (an x inside (-0.5, 0.5) becomes 0.5, a z there becomes -0.5).
  static Platform::Vector3 JumpTarget(float jx, float jy, float jz);

  void Awake() override;
  void OnCollisionBegin(const Platform::Collision& collision) override;

 private:
  void FlyIntoTornado();
};
