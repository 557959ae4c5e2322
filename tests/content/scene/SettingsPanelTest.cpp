// The settings panel of the shipped scene, through taps at the screen: the
// gear opens it without starting play, each switch is stored in the player's
// OptionsData, reported to analytics and applied, and all of it is there
// again after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/flow/GameManager.hpp"
#include "base/services/VibrationManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/audio/GameSounds.hpp"
#include "game/input/VariableJoystick.hpp"
#include "game/ui/SettingsPanel.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/sdk/RecordingAnalyticsSink.hpp"
#include "platform/sdk/RecordingHapticsSink.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "support/TempFolder.hpp"

namespace {

using Game::Actors::SettingsPanel;
using Platform::Vector2;

// Each GameRun builds a whole game world around a store file and drives it by queueing pointer
// events and stepping frames. The tests then read the results back from the panel's labels, the
// stored text, the recording sinks and the game's global managers. A restart is two GameRuns on
// the same path: the inner braces end the first, shutting its world down, before the second opens
// the file. The temp folder is declared outside those braces so that the file outlives the first
// run.
constexpr const char* kKey = "__ENTITY(OptionsData)#default";

// One run of the shipped game on a store file.
struct GameRun {
  // The store goes in before the scene loads, so that scene code looking for saved options finds
  // this file. The settings pointer stays null if the scene holds no panel.
  explicit GameRun(const std::filesystem::path& store) {
    world.AddService(Platform::PreferenceStore::OpenFile(store));
    world.LoadFirstScene([&](Platform::World& w) { Content::PermanentScene::Build(w, content); });
    world.Step();
    world.Step();
    settings = world.FindFirst<SettingsPanel>();
  }
  // Shutdown runs in the destructor's body, while log, content and world are all still alive;
  // members are destroyed only afterwards.
  ~GameRun() { world.Shutdown(); }
  // Corners 0 and 2 are taken as opposite ones, so their average is the middle: (100, 200) and
  // (300, 260) give (200, 230).
  static Vector2 Centre(const Platform::Component& c) {
    const auto corners = c.gameObject().Get<Platform::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A press and a release in one frame, as a quick tap gives.
  void Tap(const Platform::Component& c) {
    // Both events are queued before the first Step, so a single frame sees press and release. The
    // second Step gives anything the tap set off one more frame before the test looks.
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::PointerDown(Centre(c)));
    input.Queue(Platform::InputEvent::PointerUp(Centre(c)));
    world.Step();
    world.Step();
  }
  // This asks the global manager, not this run's own world, so the answer belongs to the run only
  // while no other one is alive.
  bool Playing() { return Vantorel::Managers::GameManager::Instance()->IsGameStarted(); }
  std::string Stored() { return (*world.FindService<Platform::PreferenceStore>()).Get(kKey); }
  Platform::NullAudioBackend& output() {
    // The cast is unchecked: it holds only as long as the world's audio service runs on the null
    // backend.
    return static_cast<Platform::NullAudioBackend&>(Platform::AudioService::Of(world).backend());
  }

  // Declaration order matters here: log is built first and so is there while the content loads,
  // and world comes after content, so it is destroyed before the content its scene was built from.
  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  SettingsPanel* settings = nullptr;
};

TEST(SettingsPanelTest, TheSwitchesAreStoredReportedAndAppliedAndTheGearStartsNoPlay) {
  TestSupport::TempFolder folder("cyclone-settings");
  Platform::RecordingAnalyticsSink analytics;
  {
    GameRun run(folder / "store.sqlite");
    ASSERT_NE(run.settings, nullptr);
    EXPECT_FALSE(run.settings->IsOpen());
    // A slow tap: the press on the gear comes frames before its release.
    auto& pointer = Platform::InputService::Of(run.world);
    pointer.Queue(Platform::InputEvent::PointerDown(GameRun::Centre(*run.settings)));
    run.world.Step();
    EXPECT_FALSE(run.Playing()) << "the press on the gear is no tap to play";
    pointer.Queue(Platform::InputEvent::PointerUp(GameRun::Centre(*run.settings)));
    run.world.Step();
    EXPECT_TRUE(run.settings->IsOpen());
    EXPECT_FALSE(run.Playing()) << "the gear is no tap to play";

    // Events from start-up and from opening the panel are dropped, leaving only what the five taps
    // below report.
    analytics.Clear();
    // Sound is tapped twice and ends on again; vibration and music are tapped once and end off;
    // one joystick tap moves Floating on to Dynamic, stored as 2.
    run.Tap(*run.settings->btn_Sound);
    run.Tap(*run.settings->btn_Vibration);
    run.Tap(*run.settings->btn_Joystick);
    run.Tap(*run.settings->btn_Music);
    run.Tap(*run.settings->btn_Sound);
    EXPECT_FALSE(run.Playing()) << "presses on the panel start nothing";
    // Five taps give three events, in tap order: the joystick and music switches report nothing.
    EXPECT_EQ(analytics.Summaries(),
              (std::vector<std::string>{"Design:Sound:Status:False", "Design:Vibrate:Status:False",
                                        "Design:Sound:Status:True"}));
    // The text is compared whole, so the order of the members counts as well as their values.
    EXPECT_EQ(run.Stored(),
              R"({"SoundOn":true,"MusicOn":false,"VibrationOn":false,"JoystickMode":2})");
    EXPECT_EQ(run.settings->txt_Music->text(), "MUSIC: OFF");
    EXPECT_EQ(run.settings->txt_Vibration->text(), "VIBRATION: OFF");
    EXPECT_EQ(run.settings->txt_Joystick->text(), "JOYSTICK: DYNAMIC");
    EXPECT_EQ(run.world.FindFirst<VariableJoystick>()->joystickType, JoystickType::Dynamic);
    EXPECT_FALSE(Vantorel::Managers::VibrationManager::Instance()->vibrationOn);

    // With vibration off a menu button plays no haptics.
    Platform::RecordingHapticsSink haptics;
    // The haptics sink is in place before this tap and is read only at the end, so it covers every
    // later tap and the direct TriggerLightImpact call.
    run.Tap(*run.settings->btn_Close);
    EXPECT_FALSE(run.settings->IsOpen());
    EXPECT_FALSE(run.Playing()) << "nor is the tap that closes the panel";
    run.Tap(*run.settings);  // the gear again: the PLAY button's flag came back
    run.Tap(*run.settings->btn_Close);
    Platform::GameObject& play = run.settings->btn_Play->gameObject();
    EXPECT_FALSE(play.IsActiveSelf()) << "tap to play again, as the home screen was";
    auto& input = Platform::InputService::Of(run.world);
    // This point has to lie clear of the gear, or the tap would open the panel instead of starting
    // play.
    input.Queue(Platform::InputEvent::PointerDown({540, 900}));
    input.Queue(Platform::InputEvent::PointerUp({540, 900}));
    run.world.Step();
    EXPECT_TRUE(run.Playing()) << "a tap elsewhere starts play";
    Vantorel::Managers::VibrationManager::Instance()->TriggerLightImpact();
    EXPECT_TRUE(haptics.played.empty());
  }

  // The next start finds every switch as it was left.
  GameRun again(folder / "store.sqlite");
  EXPECT_EQ(again.Stored(),
            R"({"SoundOn":true,"MusicOn":false,"VibrationOn":false,"JoystickMode":2})");
  EXPECT_FALSE(Game::Audio::GameSounds::Instance()->musicOn());
  EXPECT_FALSE(Vantorel::Managers::VibrationManager::Instance()->vibrationOn);
  EXPECT_EQ(again.world.FindFirst<VariableJoystick>()->joystickType, JoystickType::Dynamic);
  // Other sounds may have played, since SoundOn is stored as true; only the name "music" is ruled
  // out.
  for (const auto& p : again.output().played())
    EXPECT_NE(Platform::AudioService::Of(again.world).SoundName(p.start.sound), "music")
        << "the music never starts when it is off";
}

TEST(SettingsPanelTest, WithTheSoundSwitchedOffARestartPlaysNothingAtAll) {
  TestSupport::TempFolder folder("cyclone-settings");
  {
    GameRun run(folder / "store.sqlite");
    run.Tap(*run.settings);
    run.Tap(*run.settings->btn_Sound);
  }
  GameRun again(folder / "store.sqlite");
  EXPECT_EQ(again.settings->txt_Sound->text(), "SOUND: OFF");
  again.Tap(*again.settings);
  again.Tap(*again.settings->btn_Close);
  // MusicOn was never switched off, so an empty list shows that the sound switch silences the
  // music too.
  EXPECT_TRUE(again.output().played().empty()) << "no music, no button clicks";
}

TEST(SettingsPanelTest, StoredNonsenseKeepsTheDefaults) {
  TestSupport::TempFolder folder("cyclone-settings");
  {
    auto store = Platform::PreferenceStore::OpenFile(folder / "store.sqlite");
    // The JSON itself is well formed, but each value is wrong in its own way: a string for a bool,
    // a number that is no joystick mode, and nested arrays for a bool.
    store->Set(kKey, R"({"SoundOn":"yes","JoystickMode":77,"MusicOn":[[[[1]]]]})");
    // The store is closed before the game opens the same file.
    store->Close();
  }
  GameRun run(folder / "store.sqlite");
  EXPECT_TRUE(Game::Audio::GameSounds::Instance()->soundOn());
  EXPECT_TRUE(Game::Audio::GameSounds::Instance()->musicOn());
  EXPECT_EQ(run.world.FindFirst<VariableJoystick>()->joystickType, JoystickType::Floating);
  EXPECT_EQ(run.settings->txt_Joystick->text(), "JOYSTICK: FLOATING");
}

}  // namespace
