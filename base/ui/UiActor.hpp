#pragma once
// UiActor: the menu layer. It follows the game's state machine and shows one
// full-screen menu at a time:
//
//   creation               every menu, the header and the level-completed
//                          effect hidden
//   "GameStatus_Init"      home menu and header with "LEVEL n"
//   "GameStatus_Start"     in-game menu, header
//   "GameStatus_GameOver"  after the event's delay (never before the next
//                          frame): header hidden, success menu with the
//                          level-completed effect, or the fail menu
//   "GameStatus_Restart"   header shown, effect hidden; the "GameStatus_Init"
//                          that follows at once brings the home menu back
//
// Panels open through three slots (MenuType): opening a Menu closes the open
// child, sub-menu and menu; a SubMenu closes the child and sub-menu; a Child
// closes the child only. Each slot holds at most one panel.
//
// The play, continue and retry buttons become "BtnClick_Play",
// "BtnClick_Continue" and "BtnClick_Retry" on the GameManager bus, each
// followed by an analytics report and a light haptic tap. A home menu whose
// play button is switched off is a "tap to play" screen: the first press
// anywhere while the game is ready starts play.
//
// Every new level sets the main camera's look: a background colour animated
// over colorLerpDuration, a sky box (the camera needs a Skybox component for
// it), and the scene's lighting sky box, as the level asset asks.
#include <cstdint>

#include "base/flow/GameManager.hpp"
#include "base/ui/MenuType.hpp"
#include "framework/Actor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Routine.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform

namespace Vantorel::Actors {

class UiActor : public ManagerFramework::Actor<Managers::GameManager> {
 public:
  using Arguments = ManagerFramework::Arguments;

  // Set with the scene content.
  Platform::Ref<Platform::GameObject> menu_Home;     // holds the play button
  Platform::Ref<Platform::GameObject> menu_InGame;   // shown during play
  Platform::Ref<Platform::GameObject> menu_Success;  // holds the continue button
  Platform::Ref<Platform::GameObject> menu_Fail;     // holds the retry button
  Platform::Ref<Platform::GameObject> pnl_Header;    // level label; hidden on results
  Platform::Ref<Platform::Button> btn_Play;
  Platform::Ref<Platform::Button> btn_Continue;
  Platform::Ref<Platform::Button> btn_Retry;
  Platform::Ref<Platform::Text> txt_Level;
  Platform::Ref<Platform::GameObject> obj_LevelCompleted;  // shown with the success menu
  // Seconds over which the camera background moves to a new level's colour.
  float colorLerpDuration = 0.15f;

  // Hides the open child, then (for a Menu) the open sub-menu and menu, or
  // (for a SubMenu) the open sub-menu; then shows `panel` in its slot. Any
  // value other than Menu and SubMenu is a Child.
  virtual void OpenPanel(Platform::GameObject* panel, Helpers::MenuType menuType);
  // Hides the panel in the slot and empties it; false when the slot held no
  // live panel (or menuType is not a slot).
  virtual bool HidePanel(Helpers::MenuType menuType);

 protected:
  virtual void InitLevel(Arguments& payload);
  virtual void GameStatus_Init(Arguments& payload);
  virtual void GameStatus_Start(Arguments& payload);
  virtual void GameStatus_GameOver(Arguments& payload);
  virtual void GameStatus_Restart(Arguments& payload);
  virtual void ShowMenu_Home();
  virtual void ShowMenu_InGame();
  virtual void ShowMenu_Success();
  virtual void ShowMenu_Fail();
  virtual void BtnClick_Play();
  virtual void BtnClick_Continue();
  virtual void BtnClick_Retry();

  void MB_Awake() override;
  void MB_Update() override;
  void MB_Listen(bool status) override;

  Platform::Ref<Platform::GameObject> SelectedChild;
  Platform::Ref<Platform::GameObject> SelectedMenu;
  Platform::Ref<Platform::GameObject> SelectedSubMenu;

 private:
  Platform::Routine ShowMenuGameOver(bool isSuccess, float delay);
  // Pushes the button's event, then reports the click and taps.
  void PushButton(const char* buttonEvent);
  Platform::Ref<Platform::GameObject>* Slot(Helpers::MenuType menuType);

  // The pending result menu, so a restart can call it off.
  Platform::RoutineHandle gameOverRoutine_;
  // The frame in which the home menu last opened.
  int homeShownFrame_ = -1;
};

}  // namespace Vantorel::Actors
