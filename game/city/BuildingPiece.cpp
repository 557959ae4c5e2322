/*
 * Takes a standing piece out of its building, either by collection or by release. Both ways work
 * by switching the body's kinematic state and the two colliders, while isDead and isGrounded
 * decide whether a later landing still counts. OnDestruction reports to the building before it
 * starts the flight, and that report can release the remaining pieces within the same call.
 */
#include "game/city/BuildingPiece.hpp"

#include "game/audio/GameSounds.hpp"
#include "game/city/Building.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

// The collected piece's flight: a jump inside the carrier, then after a
// pause it shrinks on its way to the origin and is removed.
constexpr float kJumpPower = 2.0f;
constexpr float kJumpSeconds = 0.6f;
constexpr float kTurnSeconds = 0.3f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kVanishDelay = 1.3f;
constexpr float kShrinkSeconds = 1.0f;
constexpr float kMoveSeconds = 1.2f;
constexpr float kTailSeconds = 0.2f;

// Keeps a jump target at least half a unit off the carrier's axis.
float OffAxis(float value, float replacement) {
  // Both bounds are exclusive, so exactly 0.5 or -0.5 passes unchanged.
  return (value > -0.5f && value < 0.5f) ? replacement : value;
}

}  // namespace

Platform::Vector3 BuildingPiece::JumpTarget(float jx, float jy, float jz) {
  return {OffAxis(jx, 0.5f), jy, OffAxis(jz, -0.5f)};
}

void BuildingPiece::Awake() {
  rb = Get<Platform::RigidBody>();
  onGroundedCollider = Get<Platform::BoxCollider>();
  meshCollider = Get<Platform::MeshCollider>();
  if (rb) rb->SetIsKinematic(true);
  if (onGroundedCollider) onGroundedCollider->SetEnabled(false);
}

void BuildingPiece::OnDestruction() {
  // Set first because a release timer may still be pending: HitGroundRoutine then returns at once
  // instead of switching the box collider back on.
  isDead = true;
  if (onGroundedCollider) onGroundedCollider->SetEnabled(false);
  if (meshCollider) meshCollider->SetEnabled(false);
  // A released piece can be collected while it falls; its body must stop being dynamic, or physics
  // would compete with the tweens for its position.
  if (rb) rb->SetIsKinematic(true);
  if (connectedBuidling) connectedBuidling->IncreasePieceCount(*this);
  Game::Audio::GameSounds::Play(Game::Audio::SoundCue::PieceCollected, transform().position());
  FlyIntoTornado();
}

void BuildingPiece::FlyIntoTornado() {
  const float rx = Platform::Random::Range(-20.0f, 20.0f);
  const float ry = Platform::Random::Range(-20.0f, 20.0f);
  const float rz = Platform::Random::Range(-20.0f, 20.0f);
  const float jx = Platform::Random::Range(-1.8f, 1.8f);
  const float jy = Platform::Random::Range(0.0f, 4.0f);
  const float jz = Platform::Random::Range(-1.8f, 1.8f);

  Platform::Ref<Platform::Transform> self = transform();
  Platform::Tweens::LocalJump(self, JumpTarget(jx, jy, jz), kJumpPower, 1, kJumpSeconds);
  Platform::Tweens::Rotate(self, {rx, ry, rz}, kTurnSeconds);
  Platform::Tweens::Scale(self, Platform::Math::One, kGrowSeconds);
  Platform::Ref<Platform::GameObject> object = gameObject();
  Platform::Tweens::After(kVanishDelay, [self, object] {
    if (!self) return;
    // The call only starts the shrink, so it runs beside the move and its 1.0 s ends within the
    // move's 1.2 s. The delay, move and tail add up to 1.3 + 1.2 + 0.2 = 2.7 s.
    Platform::Tweens::NewSequence()
        .Call([self] { Platform::Tweens::Scale(self, Platform::Math::Zero, kShrinkSeconds); })
        .Append(Platform::Tweens::Move(self, Platform::Math::Zero, kMoveSeconds))
        .Wait(kTailSeconds)
        .Then([object] {
          if (object) object->world().Destroy(*object);
        });
  }).BindTo(gameObject());
}

void BuildingPiece::ReleasePiece() {
  if (rb) rb->SetIsKinematic(false);
  Platform::Ref<BuildingPiece> self(*this);
  // Fallback for a piece that touches nothing tagged "Ground". If it has landed already,
  // isGrounded turns the late call into a no-op.
  Platform::Tweens::After(kGroundTimeout, [self] {
    if (self) self->HitGroundRoutine();
  }).BindTo(gameObject());
}

void BuildingPiece::OnCollisionBegin(const Platform::Collision& collision) {
  if (collision.collider().HasTag("Ground")) HitGroundRoutine();
}

void BuildingPiece::HitGroundRoutine() {
  if (isDead || isGrounded) return;
  isGrounded = true;
  if (rb) rb->SetIsKinematic(true);
  // The mesh collider stays on as well, so a resting piece has both until it is collected.
  if (onGroundedCollider) onGroundedCollider->SetEnabled(true);
}
