/*
 * Answers each "MoneySpawn" event with one bill: spawned, placed at spawnPos, then handed to
 * Money::Initialize, which sends it into moneyArea. Without a LevelManager the subscription step
 * does nothing. The cylinders are set turning once at start and need no code afterwards.
 */
#include "game/economy/MoneyConverter.hpp"

#include "game/economy/Money.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/Tweens.hpp"

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

namespace {

// A quarter turn every 0.4 s, without end.
constexpr float kQuarterTurnSeconds = 0.4f;

void Spin(const Platform::Ref<Platform::Transform>& cylinder, float degrees) {
  if (!cylinder) return;
  // Incremental looping starts each quarter turn where the last ended (-90, -180, -270 and so on)
  // instead of jumping back, and linear easing keeps the speed even across the joins.
  Platform::Tweens::LocalRotate(cylinder, {degrees, 0, 0}, kQuarterTurnSeconds)
      .WithEase(Platform::Ease::Linear)
      .Loop(-1, Platform::LoopType::Incremental);
}

}  // namespace

void MoneyConverter::MB_Listen(bool status) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                        Subscription<LevelManager>(this, &MoneyConverter::SpawnMoney));
}

void MoneyConverter::MB_Start() {
  Spin(cylinder1, -90);
  Spin(cylinder2, 90);
}

void MoneyConverter::SpawnMoney(Arguments& arguments) {
  // Read first: a payload of another type aborts before any bill is made.
  const std::int32_t value = arguments.Get<std::int32_t>(0);
  Platform::GameObject& bill = world().Spawn(moneyPrefab, spawnPos.Get());
  bill.transform().SetPosition(spawnPos->position());
  if (Money* money = bill.Get<Money>()) money->Initialize(moneyArea, value);
}
