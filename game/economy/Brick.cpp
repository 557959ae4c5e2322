/*
 * Runs a sold brick's jump and its landing. SellRoutine builds the sequence, whose last step calls
 * Land to report the value and hand the object back to the pool. The sequence is kept in flight_
 * so that OnInitLevel can stop it before that last step.
 */
#include "game/economy/Brick.hpp"

#include "base/services/VibrationManager.hpp"
#include "game/economy/ObjectPoolManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/tween/Tweens.hpp"

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

namespace {

constexpr float kFlightSize = 0.3f;
constexpr float kShrinkSeconds = 0.1f;
constexpr float kSpread = 1.2f;  // along world z
constexpr float kArcHeight = 3.0f;
constexpr float kFlightSeconds = 0.5f;

}  // namespace

void Brick::MB_Listen(bool status) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  levels->SetSubscribed(status, "InitLevel", Subscription<LevelManager>(this, &Brick::OnInitLevel));
}

void Brick::SellRoutine(Platform::Ref<Platform::Transform> pos) {
  if (trailRenderer) trailRenderer->SetEmitting(true);
  Platform::Ref<Platform::Transform> self = transform();
  // Read once, so a pos that moves later does not shift the landing; it must be set when the call
  // is made. The offset is at most 1.2 units either way.
  const Platform::Vector3 target =
      pos->position() + Platform::Math::Forward * Platform::Random::Range(-kSpread, kSpread);
  Platform::Ref<Brick> brick(*this);
  flight_ = Platform::Tweens::NewSequence();
  // The scaling is only started here, so it plays during the first 0.1 s of the 0.5 s jump.
  flight_
      .Call(
          [self] { Platform::Tweens::Scale(self, Platform::Vector3(kFlightSize), kShrinkSeconds); })
      .Append(Platform::Tweens::Jump(self, target, kArcHeight, 1, kFlightSeconds))
      .Then([brick] {
        if (brick) brick->Land();
      });
}

void Brick::Land() {
  if (auto* haptics = Vantorel::Managers::VibrationManager::Instance()) {
    haptics->TriggerMediumImpact();
  }
  // Pushed whatever the pool's state: the check below guards only the return.
  Push(CustomManagerEvents::MoneySpawn, value);
  // Only a brick still out of the pool goes back: one already returned
  // would otherwise be held twice.
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (pools && pools->BrickPool && gameObject().IsActiveSelf()) {
    pools->BrickPool->Release(gameObject());
  }
}

void Brick::OnInitLevel(Arguments&) {
  flight_.Kill(false);
}
