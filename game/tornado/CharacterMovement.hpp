#pragma once
// CharacterMovement: moves the tornado over the ground in the direction the
// joystick sends ("SetJoystickData" on the LevelManager bus), stops it in
// front of the level's boundary walls, and leans the funnel into the
// direction of travel by turning its four bones, each by its own angle and
// at its own rate.
//
// Speed: playerBaseSpeed x SpeedMultiplier x dt x PlayerSpeedMultiplier (the
// gain acts twice, inside SpeedMultiplier and as the last factor), so a
// Power upgrade also makes the tornado faster. The joystick sends a unit
// vector, so speed does not depend on how far the stick is pushed.
//
// Boundary look-ahead: before a step, the point one unit ahead is tested with
// a sphere of radius 0.5 against the "MapBoundary" layer; any hit blocks the
// whole step (no move, no lean) for that frame.
//
// Created with canMove false: the tornado stays put until PlayerActor arms
// it at "GameStatus_Start"; nothing disarms it again.
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "framework/Actor.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/tween/Tween.hpp"

namespace Platform {
class Collider;
}

namespace Game::Actors {

class CharacterMovement
    : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::LevelManager> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  // Lean per unit of input (degrees) and turn rate (degrees per second).
  struct BoneLean {
    float angle;
    float rate;
  };
  static constexpr BoneLean kBoneLeans[4] = {{40, 80}, {30, 60}, {20, 40}, {10, 40}};
  static constexpr float kLookAhead = 1.0f;
  static constexpr float kLookAheadRadius = 0.5f;

  Platform::Ref<Platform::ParticleSystem> tornadoParticle;
  Platform::Ref<Platform::Transform> playerTransform;
  // World units per second before the multipliers.
  float playerBaseSpeed = 0;
  Platform::Ref<Platform::Transform> bone1, bone2, bone3, bone4;
  float verticalValue = 0;
  float horizontalValue = 0;
  // The last look-ahead point tested.
  Platform::Vector3 nextPos{0, 0, 0};
  // Taken from tornadoParticle before the first frame; nothing reads it.
  Platform::ParticleSystem::VelocityOverLifetimeModule* velocityOverLifetime = nullptr;
  float speedMultiplier = 1;
  bool canMove = false;
  // Killed at every step; nothing stores a tween in them.
  Platform::Tween bone1Tween, bone2Tween, bone3Tween, bone4Tween;

  // speedMultiplier + PlayerSpeedMultiplier x Power level.
  float SpeedMultiplier() const;
  void SetSpeedMultiplier(float value) { speedMultiplier = value; }
  bool CanMove() const { return canMove; }
  void SetCanMove(bool value) { canMove = value; }
  void Initialize() { canMove = true; }

  void SetJoystickData(Arguments& args);

 protected:
  void MB_Listen(bool status) override;
  void MB_Start() override;
  void MB_Update() override;

 private:
  void CheckMovement();
  void Movement(float vertical, float horizontal);
  void Lean(Platform::Transform& bone, const BoneLean& lean, float vertical, float horizontal);

  // The look-ahead's results, kept for their capacity: a step allocates
  // nothing.
  std::vector<Platform::Collider*> boundaryHits_;
};

}  // namespace Game::Actors
