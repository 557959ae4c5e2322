#pragma once
// SettingsPanel: the gear button of the home screen and the panel it opens,
// with four switches (sound, music, vibration, the joystick's mode) and a
// close button. It lives on the gear button's object.
//
// The switches are the player's OptionsData ("default"), loaded before the
// first frame and applied at once: sound and music to GameSounds, vibration
// to VibrationManager, the mode to the steering joystick. Each change is
// saved, applied, and the sound and vibration switches are reported to
// analytics ("Sound:Status:True", "Vibrate:Status:False", ...).
//
// The home screen starts play on a press anywhere while its PLAY button is
// hidden. A press on the gear, and every press while the panel is open, must
// not: the panel holds the PLAY button's own flag on (the home screen then
// waits for that button, which the panel covers) from the gear's press until
// the frame after the panel closes, and puts the flag back as it was.
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/PointerDownTarget.hpp"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

class OptionsData;

namespace Game::Actors {

class SettingsPanel final : public Platform::Component, public Platform::PointerDownTarget {
 public:
  // Set in the scene.
  Platform::Ref<Platform::GameObject> panel;
  Platform::Ref<Platform::Button> btn_Sound;
  Platform::Ref<Platform::Button> btn_Music;
  Platform::Ref<Platform::Button> btn_Vibration;
  Platform::Ref<Platform::Button> btn_Joystick;
  Platform::Ref<Platform::Button> btn_Close;
  Platform::Ref<Platform::Text> txt_Sound;
  Platform::Ref<Platform::Text> txt_Music;
  Platform::Ref<Platform::Text> txt_Vibration;
  Platform::Ref<Platform::Text> txt_Joystick;
  // The home screen's PLAY button (see above).
  Platform::Ref<Platform::Button> btn_Play;

  void Open();
  void Close();
  bool IsOpen() const;
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  // Fixed, floating, dynamic, round again.
  void NextJoystickMode();

  void PointerDown(Platform::PointerEvent& eventData) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Apply();
  void ShowLabels();
  void HoldPlay();
  void Save();
  OptionsData* Options() const;

  bool holding_ = false;
  bool playWasActive_ = false;
};

}  // namespace Game::Actors
