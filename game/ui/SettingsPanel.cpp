/*
 * Connects the settings buttons to one shared options object and pushes its values into the sound,
 * vibration and joystick objects. Awake loads the options and must come before anything that calls
 * Options(). Each switch changes one field and then goes through Save, which stores, applies and
 * relabels in one go. Separately, HoldPlay and LateUpdate borrow the PLAY button's active flag and
 * give it back.
 */
#include "game/ui/SettingsPanel.hpp"

#include <memory>
#include <string>

#include "base/services/AnalyticsManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "game/audio/GameSounds.hpp"
#include "game/input/VariableJoystick.hpp"
#include "game/options/OptionsData.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace Game::Actors {

namespace {

using Vantorel::Managers::AnalyticsManager;
using Vantorel::Managers::VibrationManager;

// Filled in Awake; the methods below use the pointer without a null check.
Platform::RunScoped<std::shared_ptr<OptionsData>> g_options;

const char* OnOff(bool on) {
  return on ? "ON" : "OFF";
}

// Any value other than Fixed or Dynamic reads as FLOATING.
const char* ModeName(JoystickType type) {
  switch (type) {
    case JoystickType::Fixed:
      return "FIXED";
    case JoystickType::Dynamic:
      return "DYNAMIC";
    default:
      return "FLOATING";
  }
}

void SetCaption(const Platform::Ref<Platform::Text>& text, const std::string& caption) {
  if (text) text->SetText(caption);
}

}  // namespace

OptionsData* SettingsPanel::Options() const {
  return g_options->get();
}

void SettingsPanel::Awake() {
  // Before any Start: the other managers' first frames already find the
  // switches applied.
  *g_options = OptionsData::GetOrRegister("default", "Options Data Entity register error!");
  (*g_options)->Load();
  // Buttons left unset in the scene are skipped, so a panel may lack some of them.
  auto connect = [this](Platform::Ref<Platform::Button>& button, void (SettingsPanel::*method)()) {
    if (button) button->clicked().Connect(this, method);
  };
  connect(btn_Sound, &SettingsPanel::ToggleSound);
  connect(btn_Music, &SettingsPanel::ToggleMusic);
  connect(btn_Vibration, &SettingsPanel::ToggleVibration);
  connect(btn_Joystick, &SettingsPanel::NextJoystickMode);
  connect(btn_Close, &SettingsPanel::Close);
  if (Platform::Button* gear = gameObject().Get<Platform::Button>())
    gear->clicked().Connect(this, &SettingsPanel::Open);
  if (panel) panel->SetActive(false);
  // Before the joystick's first frame: it sets itself up in the stored mode.
  for (VariableJoystick* joystick : world().FindAll<VariableJoystick>())
    joystick->joystickType = (*g_options)->Joystick();
}

void SettingsPanel::Start() {
  // In the start phase, before any update: GameSounds starts the music in
  // its first update, so music that is off never sounds.
  Apply();
  ShowLabels();
}

void SettingsPanel::OnDestroy() {
  // These handlers call back into this panel, so they are cut as it is destroyed.
  for (Platform::Ref<Platform::Button>* b :
       {&btn_Sound, &btn_Music, &btn_Vibration, &btn_Joystick, &btn_Close}) {
    if (*b) (*b)->clicked().DisconnectAll();
  }
}

void SettingsPanel::Open() {
  // Does nothing if the gear's press already took the hold; it covers an Open that came without
  // one.
  HoldPlay();
  if (panel) panel->SetActive(true);
  ShowLabels();
}

void SettingsPanel::Close() {
  // The PLAY flag is not given back here: LateUpdate does that once it sees the panel closed.
  if (panel) panel->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
  return panel && panel->IsActiveSelf();
}

void SettingsPanel::PointerDown(Platform::PointerEvent&) {
  // Taking the hold at the press, before the click opens the panel, means the home screen sees an
  // active PLAY button from the start.
  HoldPlay();
}

void SettingsPanel::HoldPlay() {
  // A second hold must not run the lines below: it would record the forced true as the original
  // state, and PLAY would stay visible after closing.
  if (holding_ || !btn_Play) return;
  holding_ = true;
  // Read before the flag is overwritten, since this is the only record of what to restore.
  playWasActive_ = btn_Play->gameObject().IsActiveSelf();
  btn_Play->gameObject().SetActive(true);
}

void SettingsPanel::LateUpdate() {
  // The press that closed the panel (or a press on the gear that slid off)
  // has been seen by the home screen as a press on a screen with a PLAY
  // button; from the next frame on, the home screen is itself again.
  const Platform::Button* gear = gameObject().Get<Platform::Button>();
  // Between press and click the panel is still closed, so without this test the hold would be
  // dropped while the gear is down.
  const bool pressing = gear && gear->isPressed();
  // For a hidden PLAY button, the press stores false and forces true; the hold lasts while the
  // gear is pressed or the panel is open, and then false is put back.
  if (holding_ && !IsOpen() && !pressing && btn_Play) {
    btn_Play->gameObject().SetActive(playWasActive_);
    holding_ = false;
  }
}

void SettingsPanel::ToggleSound() {
  OptionsData* o = Options();
  o->SoundOn = !o->SoundOn;
  Save();
  // The field has already been flipped, so the new state is reported.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->SoundStatus(o->SoundOn);
}

void SettingsPanel::ToggleMusic() {
  Options()->MusicOn = !Options()->MusicOn;
  Save();
}

void SettingsPanel::ToggleVibration() {
  OptionsData* o = Options();
  o->VibrationOn = !o->VibrationOn;
  Save();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->VibrationStatus(o->VibrationOn);
}

void SettingsPanel::NextJoystickMode() {
  OptionsData* o = Options();
  // Each mode names its successor, so the cycle does not rest on the enum's numeric order: Fixed,
  // Floating, Dynamic, then Fixed.
  switch (o->Joystick()) {
    case JoystickType::Fixed:
      o->JoystickMode = static_cast<std::int32_t>(JoystickType::Floating);
      break;
    case JoystickType::Floating:
      o->JoystickMode = static_cast<std::int32_t>(JoystickType::Dynamic);
      break;
    case JoystickType::Dynamic:
      o->JoystickMode = static_cast<std::int32_t>(JoystickType::Fixed);
      break;
  }
  Save();
}

// Every switch handler ends its change here, so a new option needs its effect added in Apply and
// its caption in ShowLabels.
void SettingsPanel::Save() {
  Options()->Save();
  Apply();
  ShowLabels();
}

void SettingsPanel::Apply() {
  const OptionsData* o = Options();
  if (auto* sounds = Game::Audio::GameSounds::Instance()) {
    sounds->SetSoundOn(o->SoundOn);
    sounds->SetMusicOn(o->MusicOn);
  }
  if (VibrationManager* vibration = VibrationManager::Instance())
    vibration->vibrationOn = o->VibrationOn;
  for (VariableJoystick* joystick : world().FindAll<VariableJoystick>()) {
    // Awake writes the stored mode directly into the joysticks, so at Start one that still has it
    // is skipped; after a switch, SetMode changes it while running.
    if (joystick->joystickType != o->Joystick()) joystick->SetMode(o->Joystick());
  }
}

void SettingsPanel::ShowLabels() {
  const OptionsData* o = Options();
  SetCaption(txt_Sound, std::string("SOUND: ") + OnOff(o->SoundOn));
  SetCaption(txt_Music, std::string("MUSIC: ") + OnOff(o->MusicOn));
  SetCaption(txt_Vibration, std::string("VIBRATION: ") + OnOff(o->VibrationOn));
  SetCaption(txt_Joystick, std::string("JOYSTICK: ") + ModeName(o->Joystick()));
}

}  // namespace Game::Actors
