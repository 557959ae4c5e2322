/*
 * Turns each "MoneySpawn" event of the LevelManager into a short scale pulse of the body, measured
 * from the scale stored at start.
 */
#include "game/ui/ConverterPop.hpp"

#include "game/events/CustomManagerEvents.hpp"
#include "platform/core/Transform.hpp"
#include "platform/tween/Tweens.hpp"

using Game::GlobalVariables::CustomManagerEvents;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::LevelManager;

void ConverterPop::MB_Listen(bool status) {
  Actor::MB_Listen(status);
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                        Subscription<LevelManager>(this, &ConverterPop::Pop));
}

void ConverterPop::MB_Start() {
  Actor::MB_Start();
  if (body) rest_ = body->localScale();
}

void ConverterPop::Pop(Arguments&) {
  if (!body) return;
  ++pops_;
  // The running tween has to go before the scale is reset, or it would go on writing its own
  // values over the new pulse.
  Platform::Tweens::Kill(*body);
  body->SetLocalScale(rest_);
  // Out and back: one loop each way.
  Platform::Tweens::Scale(body, rest_ * popScale, popSeconds / 2)
      .WithEase(Platform::Ease::OutQuad)
      .Loop(2, Platform::LoopType::Yoyo);
}
