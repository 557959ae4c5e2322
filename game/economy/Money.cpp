/*
 * Tosses a bill out when it is created and flies it into the player when it is collected.
 * Initialize sets size and worth and starts the toss; OnCollect credits the gold at once and then
 * plays a timed sequence that ends by destroying the object. The gold therefore does not depend on
 * the flight finishing.
 */
#include "game/economy/Money.hpp"

#include "game/audio/GameSounds.hpp"
#include "game/economy/DataManager.hpp"
#include "game/tornado/UpgradeLevels.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/Sequence.hpp"
#include "platform/tween/Tweens.hpp"

namespace {

constexpr float kLandSeconds = 0.65f;
constexpr float kPickupJumpAt = 0.2f;
constexpr float kPickupJumpPower = 1.5f;
constexpr float kPickupJumpSeconds = 0.5f;
constexpr float kPickupShrinkSeconds = 0.35f;
constexpr float kPickupSize = 0.4f;
constexpr float kSinkAt = 1.2f;
constexpr float kSinkSeconds = 0.4f;

}  // namespace

// Level 0 is a case of its own, since the formula would give 0.4. Level 1 gives (1 + 1) * 0.4 =
// 0.8 too, so the size first grows at level 2, to 1.2.
float Money::SizeFor(std::int32_t powerLevel) {
  // In float: the level + 1 of a counter at its limit is still a size.
  return powerLevel == 0 ? 0.8f : (static_cast<float>(powerLevel) + 1.0f) * 0.4f;
}

// The unnamed number has no effect: the worth is kWorth.
void Money::Initialize(Platform::Ref<Platform::Transform> pos, std::int32_t) {
  const float s = SizeFor(Game::Helpers::UpgradeLevels::Current().power);
  transform().SetLocalScale({s, s, s});
  moneyValue = kWorth;
  transform().SetParent(pos.Get(), true);
  const float x = Platform::Random::Range(-1.5f, 1.5f);
  const float z = Platform::Random::Range(-1.2f, 2.5f);
  const float h = Platform::Random::Range(1.5f, 3.5f);
  // The target is in the parent's space, so SetParent has to come first.
  Platform::Tweens::LocalJump(transform(), {x, 0, z}, h, 1, kLandSeconds);
}

void Money::OnCollect(Platform::Ref<Platform::Transform> playerTransform, std::int32_t) {
  // Before the gold is added: the bill's own sound, not the counter's.
  Game::Audio::GameSounds::Play(Game::Audio::SoundCue::BillCollected, transform().position());
  const auto power = static_cast<float>(Game::Helpers::UpgradeLevels::Current().power);
  const float a = Platform::Random::Range(-0.7f, 0.7f);
  // The upper bound rises with Power: 1 to 2 at level 0, 1 to 8 at level 3.
  const float b = Platform::Random::Range(1.0f, 2.0f * power + 2.0f);
  const float c = Platform::Random::Range(-0.7f, 0.7f);
  const Platform::Vector3 target{a, b, c};
  if (auto* data = Game::Managers::DataManager::Instance()) data->AddCurrency(moneyValue);

  Platform::Ref<Money> self(*this);
  Platform::Ref<Platform::Transform> bill = transform();
  Platform::Ref<Platform::GameObject> object = gameObject();
  // From the pickup on, the jump runs from 0.2 to 0.7 s, the first shrink from 0.2 to 0.55 s, and
  // the sinking with the final shrink from 1.2 to 1.6 s. The gaps keep two tweens from driving the
  // same scale or position at once.
  Platform::Tweens::NewSequence()
      .CallAt(0,
              [self] {
                // Done at the first step, because the bill exists for another 1.6 s and would go
                // on meeting other colliders.
                if (self) self->CloseCollider();
              })
      .CallAt(kPickupJumpAt,
              [bill, playerTransform, target] {
                if (!bill) return;
                // From here the bill travels with the player, and the jump target counts from the
                // player's position.
                bill->SetParent(playerTransform.Get(), true);
                Platform::Tweens::LocalJump(bill, target, kPickupJumpPower, 1, kPickupJumpSeconds);
                Platform::Tweens::Scale(bill, Platform::Vector3(kPickupSize), kPickupShrinkSeconds);
              })
      .CallAt(kSinkAt,
              [bill] { Platform::Tweens::LocalMove(bill, Platform::Math::Zero, kSinkSeconds); })
      .Insert(kSinkAt, Platform::Tweens::Scale(bill, Platform::Math::Zero, kSinkSeconds))
      .Then([object] {
        // Gone for good once it has shrunk to nothing inside the tornado.
        if (object) object->world().Destroy(*object);
      })
      .BindTo(gameObject());
}

void Money::CloseCollider() {
  if (collider) collider->SetEnabled(false);
}
