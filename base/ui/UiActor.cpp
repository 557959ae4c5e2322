/*
 * Turns game and level events into menu switches and camera changes, and turns button clicks into
 * events for the game. MB_Listen wires both directions; the GameStatus handlers then go through
 * the ShowMenu methods to OpenPanel, which records the open panels in three slots. The result menu
 * is the one delayed step: it runs as a routine whose handle is kept, so that a restart or a
 * second game over can stop it. Button clicks and the tap detected in MB_Update meet in
 * PushButton.
 */
#include "base/ui/UiActor.hpp"

#include <string>

#include "base/flow/GameData.hpp"
#include "base/levels/Level.hpp"
#include "base/levels/LevelManager.hpp"
#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/Skybox.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace Vantorel::Actors {

using Helpers::MenuType;
using ManagerFramework::Subscription;
using Managers::GameManager;
using Managers::LevelManager;

namespace {

// Skips references the scene left unset, so a scene without one of the panels still runs.
void SetActive(const Platform::Ref<Platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Connecting and disconnecting must name the same object and method, so a new button needs a line
// in both branches. Bus events pass `status` along and need one entry only; their names are plain
// strings, which the compiler cannot check.
void UiActor::MB_Listen(bool status) {
  if (status) {
    if (btn_Play) btn_Play->clicked().Connect(this, &UiActor::BtnClick_Play);
    if (btn_Continue) btn_Continue->clicked().Connect(this, &UiActor::BtnClick_Continue);
    if (btn_Retry) btn_Retry->clicked().Connect(this, &UiActor::BtnClick_Retry);
  } else {
    if (btn_Play) btn_Play->clicked().Disconnect(this, &UiActor::BtnClick_Play);
    if (btn_Continue) btn_Continue->clicked().Disconnect(this, &UiActor::BtnClick_Continue);
    if (btn_Retry) btn_Retry->clicked().Disconnect(this, &UiActor::BtnClick_Retry);
  }
  using Self = UiActor;
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Init",
                        Subscription<GameManager>(this, &Self::GameStatus_Init));
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &Self::GameStatus_Start));
    game->SetSubscribed(status, "GameStatus_GameOver",
                        Subscription<GameManager>(this, &Self::GameStatus_GameOver));
    game->SetSubscribed(status, "GameStatus_Restart",
                        Subscription<GameManager>(this, &Self::GameStatus_Restart));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, "InitLevel", Subscription<LevelManager>(this, &Self::InitLevel));
  }
}

void UiActor::MB_Awake() {
  // The slots are still empty here and OpenPanel hides only what a slot holds, so a menu left
  // active in the scene would otherwise stay on screen beside the home menu. The list holds
  // pointers to the members, so no reference is copied.
  for (const auto* object :
       {&menu_Home, &menu_InGame, &menu_Success, &menu_Fail, &pnl_Header, &obj_LevelCompleted}) {
    SetActive(*object, false);
  }
}

void UiActor::MB_Update() {
  // A home menu without a visible play button is a "tap to play" screen. A
  // broken scene without any play button is one too, so the game can start.
  const GameManager* game = GameManager::Instance();
  if (!game || game->IsGameStarted()) return;
  // The press that brought the home menu back (continue or retry, pressed
  // and released within one frame) is not also a tap on the home menu.
  if (world().time().frameCount == homeShownFrame_) return;
  const bool playButtonShown = btn_Play && btn_Play->gameObject().IsActiveSelf();
  // A tap goes through the play button's own handler, so it sends the same event, report and
  // haptic tap as a real click.
  if (!playButtonShown && Platform::Input::PointerPressed()) BtnClick_Play();
}

// Returns the address of the member so that callers can both read and replace the reference. Null
// means a value outside the enum: HidePanel then does nothing, while OpenPanel falls back to the
// child slot.
Platform::Ref<Platform::GameObject>* UiActor::Slot(MenuType menuType) {
  switch (menuType) {
    case MenuType::Child:
      return &SelectedChild;
    case MenuType::SubMenu:
      return &SelectedSubMenu;
    case MenuType::Menu:
      return &SelectedMenu;
  }
  return nullptr;
}

void UiActor::OpenPanel(Platform::GameObject* panel, MenuType menuType) {
  // Hiding comes before showing because `panel` may be the one already open: it is switched off,
  // then on again, and ends up visible. The reverse order would leave it hidden.
  HidePanel(MenuType::Child);
  if (menuType == MenuType::Menu) {
    HidePanel(MenuType::SubMenu);
    HidePanel(MenuType::Menu);
  } else if (menuType == MenuType::SubMenu) {
    HidePanel(MenuType::SubMenu);
  }
  // A null panel still closes the old ones and leaves its slot empty.
  if (panel) panel->SetActive(true);
  Platform::Ref<Platform::GameObject>* slot = Slot(menuType);
  // A value such as 7 has no slot of its own. The child was closed at the top, so storing the
  // panel here cannot lose track of an open one.
  if (!slot) slot = &SelectedChild;
  *slot = panel;
}

bool UiActor::HidePanel(MenuType menuType) {
  Platform::Ref<Platform::GameObject>* slot = Slot(menuType);
  if (!slot || !*slot) return false;
  (*slot)->SetActive(false);
  *slot = nullptr;
  return true;
}

void UiActor::ShowMenu_Home() {
  OpenPanel(menu_Home.Get(), MenuType::Menu);
}

void UiActor::ShowMenu_InGame() {
  OpenPanel(menu_InGame.Get(), MenuType::Menu);
}

void UiActor::ShowMenu_Success() {
  OpenPanel(menu_Success.Get(), MenuType::Menu);
}

void UiActor::ShowMenu_Fail() {
  OpenPanel(menu_Fail.Get(), MenuType::Menu);
}

void UiActor::GameStatus_Init(Arguments& payload) {
  const auto* data = payload.Get<const Entities::GameData*>(0);
  ShowMenu_Home();
  homeShownFrame_ = world().time().frameCount;
  // The stored counter starts at 0; players count from 1.
  // Kept as it stands: the menu's level label reads so.
  if (txt_Level && data) txt_Level->SetText("LEVEL " + std::to_string(data->Level + 1));
  // On the first round the header is still hidden from MB_Awake; after a restart,
  // GameStatus_Restart has already shown it.
  if (pnl_Header && !pnl_Header->IsActiveSelf()) pnl_Header->SetActive(true);
}

void UiActor::GameStatus_Start(Arguments&) {
  ShowMenu_InGame();
}

void UiActor::GameStatus_GameOver(Arguments& payload) {
  const bool isSuccess = payload.Get<bool>(0);
  // The delay is an optional second argument; an event that carries only the result waits 0
  // seconds.
  const float delay = payload.Length() >= 2 ? payload.Get<float>(1) : 0.0f;
  // A second game over replaces a pending one. Stopping must come before the handle is
  // overwritten, or the older routine could no longer be called off and would open its menu too.
  if (gameOverRoutine_) StopRoutine(gameOverRoutine_);
  gameOverRoutine_ = StartRoutine(ShowMenuGameOver(isSuccess, delay));
}

// The parameters are taken by value, so they live in the coroutine's own frame and are still valid
// after the wait.
Platform::Routine UiActor::ShowMenuGameOver(bool isSuccess, float delay) {
  // Resumes no earlier than the next frame, even for a delay of 0: the
  // frame that ended the level is drawn with the in-game menu.
  co_await Platform::WaitSeconds{delay};
  // Past the wait there is nothing left to call off, so the handle is cleared before the menus
  // change. The wait also ensures that GameStatus_GameOver has stored the handle by now.
  gameOverRoutine_ = {};
  SetActive(pnl_Header, false);
  if (isSuccess) {
    ShowMenu_Success();
    SetActive(obj_LevelCompleted, true);
  } else {
    ShowMenu_Fail();
  }
}

void UiActor::GameStatus_Restart(Arguments&) {
  // A result menu still waiting would open over the next level.
  if (gameOverRoutine_) StopRoutine(gameOverRoutine_);
  gameOverRoutine_ = {};
  SetActive(pnl_Header, true);
  // The effect sits in no slot, so opening another menu does not hide it; it has to be switched
  // off here.
  SetActive(obj_LevelCompleted, false);
}

// The three flags are independent. When a level sets both a solid colour and a sky box, the clear
// mode ends as Skybox because that block runs second.
void UiActor::InitLevel(Arguments& payload) {
  const auto* level = payload.Get<const Helpers::Level*>(0);
  Platform::Camera* camera = Platform::Camera::main();
  if (!camera || !level) return;
  if (level->changeSolidColor) {
    camera->SetClearMode(Platform::ClearMode::SolidColor);
    // The animation outlives this call, so its callbacks hold a reference that they test each time
    // instead of the raw camera pointer, which would dangle once the camera is destroyed.
    Platform::Ref<Platform::Camera> target(*camera);
    Platform::Tweens::Animate(
        [target] { return target ? target->backgroundColor().ToVector4() : Platform::Vector4{}; },
        [target](const Platform::Vector4& colour) {
          if (target) target->SetBackgroundColor(Platform::Color::FromVector4(colour));
        },
        level->cameraSolidColor.ToVector4(), colorLerpDuration)
        .BindTo(*camera);
  }
  if (level->changeSkyboxMaterial) {
    camera->SetClearMode(Platform::ClearMode::Skybox);
    // A missing component costs only an error line; the lighting sky box below is still applied.
    if (auto* skybox = camera->gameObject().Get<Platform::Skybox>()) {
      skybox->SetMaterial(level->skyboxMaterial);
    } else {
      Platform::Debug::LogError("Level \"" + level->name() +
                                "\" sets a sky box, but the main camera has no Skybox "
                                "component; add one to the camera.");
    }
  }
  if (level->changeLightningSkyboxMaterial) {
    Platform::RenderSettings::Current().SetSkybox(level->lightningSkyboxMaterial);
  }
}

void UiActor::BtnClick_Play() {
  PushButton("BtnClick_Play");
}

void UiActor::BtnClick_Continue() {
  PushButton("BtnClick_Continue");
}

void UiActor::BtnClick_Retry() {
  PushButton("BtnClick_Retry");
}

void UiActor::PushButton(const char* buttonEvent) {
  // Delivered at once: GameManager has acted on it when Push returns.
  Push(buttonEvent);
  // Read after the push, so if handling the click changes Level, the report carries the new value.
  // Without a game or its data, the level is sent as 0.
  const GameManager* game = GameManager::Instance();
  const Entities::GameData* data = game ? game->gameData() : nullptr;
  if (auto* analytics = Managers::AnalyticsManager::Instance()) {
    analytics->BtnClickEvent(buttonEvent, data ? data->Level : 0);
  }
  if (auto* vibration = Managers::VibrationManager::Instance()) vibration->TriggerLightImpact();
}

}  // namespace Vantorel::Actors
