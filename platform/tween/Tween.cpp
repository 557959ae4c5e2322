/*
 * Looks up the slot behind a handle afresh on each call, then reads it, sets it or passes it to
 * the engine, so a handle whose tween or engine is gone falls through to a default result or does
 * nothing.
 */
#include "platform/tween/Tween.hpp"

#include "platform/core/Log.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "platform/tween/detail/TweenEngineParts.hpp"

namespace Platform {

using TweenDetail::SlotState;
using TweenDetail::TweenKind;
using TweenDetail::TweenSlot;

TweenEngine* Tween::Engine() const {
  return TweenEngine::FromId(engine_);
}

// Completed and killed slots keep their generation until they are freed, so a matching generation
// is not enough and the state is checked too.
TweenSlot* Tween::Live() const {
  TweenEngine* engine = Engine();
  if (!engine) return nullptr;
  TweenSlot* s = engine->Find(index_, generation_);
  return s && (s->state == SlotState::Waiting || s->state == SlotState::Playing) ? s : nullptr;
}

bool Tween::IsActive() const {
  return Live() != nullptr;
}

bool Tween::IsPlaying() const {
  const TweenSlot* s = Live();
  return s && s->started;
}

float Tween::Duration() const {
  const TweenSlot* s = Live();
  return s ? s->duration : 0.0f;
}

Tween& Tween::WithEase(Ease ease) {
  if (TweenSlot* s = Live()) {
    if (s->kind == TweenKind::Sequence) {
      Debug::LogWarning(
          "WithEase: a sequence plays its timeline linearly; set eases on the tweens "
          "in it. Ignored.");
    } else {
      // Stored with no check of whether the tween has started, unlike Delay, which ignores a
      // started tween.
      s->ease = ease;
    }
  }
  return *this;
}

Tween& Tween::Delay(float seconds) {
  if (TweenSlot* s = Live()) Engine()->Delay(*s, seconds);
  return *this;
}

Tween& Tween::Loop(int loops, LoopType type) {
  if (TweenSlot* s = Live()) Engine()->Loop(*s, loops, type);
  return *this;
}

Tween& Tween::UnscaledTime(bool ignoreTimeScale) {
  if (TweenSlot* s = Live()) Engine()->UnscaledTime(*s, ignoreTimeScale);
  return *this;
}

Tween& Tween::BindTo(const Object& target) {
  if (TweenSlot* s = Live()) Engine()->BindTo(*s, target);
  return *this;
}

Tween& Tween::Then(std::function<void()> callback) {
  if (TweenSlot* s = Live()) {
    // The flag is taken before the move, which leaves the callback's content unspecified. An empty
    // callback clears it, and a completing kill then queues no Complete event.
    s->hasThen = static_cast<bool>(callback);
    Engine()->ExtrasOf(*s).onComplete = std::move(callback);
  }
  return *this;
}

Tween& Tween::EachStep(std::function<void()> callback) {
  if (TweenSlot* s = Live()) {
    s->hasEachStep = static_cast<bool>(callback);
    Engine()->ExtrasOf(*s).onUpdate = std::move(callback);
  }
  return *this;
}

void Tween::Kill(bool complete) {
  // Not Live(): a tween that completed in this very update may still be
  // killed, which stops its callbacks not yet delivered.
  TweenEngine* engine = Engine();
  // Find also returns completed and killed slots; KillSlot sorts them by state, so killing an
  // already killed tween changes nothing.
  if (TweenSlot* s = engine ? engine->Find(index_, generation_) : nullptr)
    engine->KillSlot(*s, complete);
}

}  // namespace Platform
