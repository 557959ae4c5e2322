#pragma once
// GameSounds: the game's ears. It listens to the events the game already
// raises and plays the matching sound through the World's AudioService:
//
//   "OnBuildingDestroy" (LevelManager bus)        buildingBreaks
//   "MoneySpawn" (LevelManager bus)               brickSold
//   "ShowCurrency" (DataManager bus), gold up     goldArrives (not for a bill's
//                                                 own gold: billCollected says it)
//   "ShowCurrency", gold down                     upgradeBought
//   "GameStatus_GameOver" (GameManager bus)       levelCompleted / levelFailed
//   "GameStatus_Start" .. game over or restart    the wind loop
//   from the first update                         the music loop
//
// Moments that raise no event call in through Cue: a collected piece
// (pieceCollected), a collected bill (billCollected) and the buttons
// (ButtonSound: buttonPress, buttonDenied).
//
// Each play takes the sound's volume, pitch and limits from the SoundTable:
// a sound asked for sooner than its minInterval after the last one, or with
// maxVoices of it still sounding, is dropped, and every play is pitched a
// little up or down with the sounds' own random numbers (never the game's,
// so sound changes no run). The wind follows the tornado: louder and higher
// the faster it moves, deeper the wider it is. The listener sits at the
// tornado.
//
// The sound switch off plays nothing at all (and stops what plays); the
// music switch off stops the music alone.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/Manager.hpp"
#include "game/audio/SoundCue.hpp"
#include "game/audio/SoundTable.hpp"
#include "platform/audio/AudioVoice.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class AudioService;
class Transform;
}  // namespace Platform

namespace Game::Audio {

class GameSounds : public Vantorel::ManagerFramework::Manager<GameSounds> {
 public:
  using Arguments = Vantorel::ManagerFramework::Arguments;

  // Set with the scene; without one the defaults of SoundTable play.
  std::shared_ptr<const SoundTable> table;

  // Plays `cue` if the switches and its limits allow it; a voice or none.
  Platform::Voice Cue(SoundCue cue, std::optional<Platform::Vector3> position = std::nullopt);
  // The hook for code outside: nothing when no GameSounds is in the scene.
  static void Play(SoundCue cue, std::optional<Platform::Vector3> position = std::nullopt);

  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  bool soundOn() const { return soundOn_; }
  bool musicOn() const { return musicOn_; }
  Platform::Voice wind() const { return wind_; }

 protected:
  void MB_Listen(bool status) override;
  void MB_Update() override;

 private:
  struct CueState {
    double lastPlayed = -1e9;
    // The last voices of this sound, oldest overwritten first.
    std::array<Platform::Voice, 8> voices{};
    std::size_t next = 0;
  };

  void OnBuildingDestroy(Arguments&);
  void OnMoneySpawn(Arguments&);
  void OnShowCurrency(Arguments& payload);
  void OnGameStart(Arguments&);
  void OnGameOver(Arguments& payload);
  void OnGameReset(Arguments&);

  const SoundTable& Table() const;
  Platform::AudioService& Audio();
  float Wobble(float spread);
  void UpdateMusic();
  void StartWind();
  void StopWind();
  void FollowTornado();

  bool soundOn_ = true;
  bool musicOn_ = true;
  bool windWanted_ = false;
  bool started_ = false;
  std::array<CueState, kSoundCueCount> cues_{};
  std::int32_t lastGold_ = -1;  // unknown until the first "ShowCurrency"
  int billFrame_ = -1;          // frame of the last collected bill
  std::uint32_t noise_ = 0x2545f491u;
  Platform::Voice wind_;
  Platform::Ref<Platform::Transform> tornado_;
  std::optional<Platform::Vector3> lastTornadoPosition_;
  float windLevel_ = 0;  // smoothed 0..1 share of full speed
};

}  // namespace Game::Audio
