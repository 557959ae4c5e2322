#include "game/ui/FingerActor.hpp"

#include "base/flow/GameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Game::Actors {

using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;

namespace {

// The hand canvas's own scaling when it has none to ask: laid out for
// 1080 x 1920 and shown on a 540 x 960 screen.
constexpr float kFallbackUnitsPerPixel = 2.0f;
constexpr float kTiltSeconds = 0.1f;

}  // namespace

void FingerActor::MB_Listen(bool status) {
  Actor::MB_Listen(status);
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &FingerActor::GameStarted));
  }
}

void FingerActor::MB_Start() {
  Actor::MB_Start();
  InitVariables();
}

void FingerActor::InitVariables() {
  rectTransform = gameObject().Get<Platform::RectTransform>();
  canvas_ = gameObject().FindInParents<Platform::Canvas>();
}

void FingerActor::GameStarted(Arguments&) {}

float FingerActor::UnitsPerPixel() const {
  const float scale = canvas_ ? canvas_->scaleFactor() : 0.0f;
  return scale > 0.0f ? 1.0f / scale : kFallbackUnitsPerPixel;
}

void FingerActor::MB_Update() {
  Actor::MB_Update();
  using Platform::Input::KeyPressed;
  if (KeyPressed(Platform::Key::B) && finger) finger->SetActive(true);
  if (KeyPressed(Platform::Key::N) && finger) finger->SetActive(false);
  if (fingerRectTransform) {
    Platform::Ref<Platform::Transform> hand(fingerRectTransform->transform());
    // Press and release in one frame start both tilts, the pressed one
    // first, so the hand ends at rest.
    if (Platform::Input::PointerPressed()) {
      Platform::Tweens::LocalRotate(hand, clickedRotation, kTiltSeconds,
                                    Platform::RotateMode::Shortest)
          .WithEase(Platform::Ease::Linear);
    }
    if (Platform::Input::PointerReleased()) {
      Platform::Tweens::LocalRotate(hand, initialRotation, kTiltSeconds,
                                    Platform::RotateMode::Shortest)
          .WithEase(Platform::Ease::InCubic);
    }
  }
  // The canvas is laid out in its own units: a pixel is 1 / scaleFactor of
  // them (2 on a half-size screen of the 1080 x 1920 layout).
  if (rectTransform) {
    rectTransform->SetAnchoredPosition(Platform::Input::PointerPosition() * UnitsPerPixel());
  }
}

}  // namespace Game::Actors
