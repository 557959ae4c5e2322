/*
 * Turns the latest stick values into steps over the ground and a lean of the bones.
 * SetJoystickData only stores what arrives on the bus; MB_Update later hands those values to
 * CheckMovement, which tests the way ahead and calls Movement when it is free. Movement shifts
 * playerTransform and then passes each bone to Lean.
 */
#include "game/tornado/CharacterMovement.hpp"

#include <algorithm>
#include <cmath>

#include "base/flow/GameManager.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "game/tornado/UpgradeLevels.hpp"
#include "platform/core/Time.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics.hpp"

namespace Game::Actors {

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

namespace {

// Turns `current` towards `target` by at most maxDegrees, by the fraction
// of the angle between them (set exactly once they are all but equal).
Platform::Quaternion TurnTowards(const Platform::Quaternion& current,
                                 const Platform::Quaternion& target, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped. The cap at 1 keeps a rounding excess out of acos, which would give NaN.
  const float d = std::min(std::abs(glm::dot(current, target)), 1.0f);
  if (d > 0.999999f) return target;
  const float angle = 2.0f * std::acos(d) * Platform::Math::Rad2Deg;
  // With 90 degrees to go and 1.8 allowed, the fraction is 0.02. The early return above keeps a
  // vanishing angle out of this division.
  return Platform::Math::Slerp(current, target, std::min(1.0f, maxDegrees / angle));
}

}  // namespace

float CharacterMovement::SpeedMultiplier() const {
  const float gain = Game::Managers::SettingsManager::GameSettings().PlayerSpeedMultiplier;
  return speedMultiplier + gain * static_cast<float>(Helpers::UpgradeLevels::Current().power);
}

void CharacterMovement::MB_Listen(bool status) {
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, CustomManagerEvents::SetJoystickData,
                          Subscription<LevelManager>(this, &CharacterMovement::SetJoystickData));
  }
}

void CharacterMovement::MB_Start() {
  if (tornadoParticle) velocityOverLifetime = &tornadoParticle->velocityOverLifetime();
}

void CharacterMovement::SetJoystickData(Arguments& args) {
  // The values hold until the next message, so a finger resting still keeps the tornado moving and
  // only the zeros of a release stop it. They are stored while canMove is false too.
  verticalValue = args.Get<float>(0);
  horizontalValue = args.Get<float>(1);
}

void CharacterMovement::MB_Update() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  if (game->IsGameStarted() || !game->IsGameOver()) CheckMovement();
}

void CharacterMovement::CheckMovement() {
  if (!canMove) return;
  const int boundary = Platform::LayerMask::Of("MapBoundary");
  const Platform::Vector3 direction = Platform::Math::Normalize(
      Platform::Math::Forward * verticalValue + Platform::Math::Right * horizontalValue);
  nextPos = playerTransform->position() + direction * kLookAhead;
  if (Platform::Physics::OverlapSphere(nextPos, kLookAheadRadius, boundaryHits_, boundary) > 0) {
    return;
  }
  Movement(verticalValue, horizontalValue);
}

void CharacterMovement::Movement(float vertical, float horizontal) {
  for (Platform::Tween* tween : {&bone1Tween, &bone2Tween, &bone3Tween, &bone4Tween}) {
    tween->Kill(false);
  }
  const float gain = Game::Managers::SettingsManager::GameSettings().PlayerSpeedMultiplier;
  // With a base speed of 50, a gain of 0.1, a speedMultiplier of 1 and Power level 2, the speed is
  // 50 x 1.2 x 0.1 = 6 units per second.
  const Platform::Vector3 step =
      (Platform::Math::Forward * vertical + Platform::Math::Right * horizontal) * playerBaseSpeed *
      SpeedMultiplier() * Platform::Time::deltaTime() * gain;
  playerTransform->SetPosition(playerTransform->position() + step);
  const Platform::Ref<Platform::Transform>* bones[4] = {&bone1, &bone2, &bone3, &bone4};
  for (int k = 0; k < 4; ++k) {
    if (*bones[k]) Lean(**bones[k], kBoneLeans[k], vertical, horizontal);
  }
}

void CharacterMovement::Lean(Platform::Transform& bone, const BoneLean& lean, float vertical,
                             float horizontal) {
  // Full forward input pitches bone1 by 40 degrees, and full right input rolls it by -40. Zero
  // input makes the target upright, so the funnel straightens by itself at the same rate.
  const Platform::Quaternion target =
      Platform::Math::Euler(vertical * lean.angle, 0, -horizontal * lean.angle);
  bone.SetRotation(TurnTowards(bone.rotation(), target, Platform::Time::deltaTime() * lean.rate));
}

}  // namespace Game::Actors
