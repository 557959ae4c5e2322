/*
 * Turns game, level and currency events into sound. The handlers subscribed in MB_Listen and the
 * static Play meet in Cue, which decides whether an effect may sound, while the music and the
 * looping wind have their own start and stop paths. soundOn_ gates all of them, musicOn_ gates the
 * music as well, and windWanted_ remembers that the wind should blow even while sound is off.
 * MB_Update starts the music once, then keeps the listener on the tornado and shapes the wind from
 * its speed.
 */
#include "game/audio/GameSounds.hpp"

#include <algorithm>
#include <cmath>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/events/CustomManagerEvents.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "game/tornado/UpgradeLevels.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace Game::Audio {

namespace {

using Game::GlobalVariables::CustomManagerEvents;
using Game::Managers::DataManager;
using Vantorel::ManagerFramework::Subscription;
using Vantorel::Managers::GameManager;
using Vantorel::Managers::LevelManager;

// Seconds for the wind to follow a change of speed: quick enough to hear a
// stop, slow enough that frame-to-frame jitter is no flutter.
constexpr float kWindFollowSeconds = 0.25f;
constexpr float kWindQuietest = 0.15f;  // share of the volume while standing

}  // namespace

const SoundTable& GameSounds::Table() const {
  static const SoundTable defaults;
  return table ? *table : defaults;
}

Platform::AudioService& GameSounds::Audio() {
  return Platform::AudioService::Of(world());
}

// A xorshift step gives a factor around 1: a spread of 0.05 yields about 0.95 to 1.05. noise_ must
// not be zero, since the shifts would keep it there and the result would stay at 1 - spread.
float GameSounds::Wobble(float spread) {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  const float unit = static_cast<float>(noise_) / 4294967296.0f;  // [0, 1)
  return 1.0f + spread * (2.0f * unit - 1.0f);
}

// Returns an empty voice when sound is off, the cue comes too soon after its last play, its voice
// cap is reached, or the audio service does not play it.
Platform::Voice GameSounds::Cue(SoundCue cue, std::optional<Platform::Vector3> position) {
  if (!soundOn_) return {};
  Platform::AudioService& audio = Audio();
  const SoundEffect& effect = Table()[cue];
  CueState& state = cues_[static_cast<std::size_t>(cue)];
  const double now = world().time().unscaledTime;
  if (now - state.lastPlayed < effect.minInterval) return {};
  // Only voices held in the slots can be counted, so the cap stays between 1 and the slot count; a
  // table value of 0 still allows one voice.
  const int cap = std::clamp(effect.maxVoices, 1, static_cast<int>(state.voices.size()));
  const int sounding =
      static_cast<int>(std::count_if(state.voices.begin(), state.voices.end(),
                                     [&](const Platform::Voice& v) { return audio.IsPlaying(v); }));
  if (sounding >= cap) return {};

  Platform::PlaySettings settings;
  settings.volume = effect.volume;
  settings.pitch = effect.pitch * Wobble(effect.pitchSpread);
  settings.position = position;
  const Platform::Voice voice = audio.Play(audio.FindSound(NameOf(cue)), settings);
  if (!voice) return {};
  // Recorded only after a successful play, so a refused cue does not delay the next attempt.
  state.lastPlayed = now;
  // The slot of a voice that ended (or the oldest) takes the new one.
  auto slot = std::find_if(state.voices.begin(), state.voices.end(),
                           [&](const Platform::Voice& v) { return !audio.IsPlaying(v); });
  if (slot == state.voices.end())
    slot = state.voices.begin() + static_cast<long>(state.next++ % state.voices.size());
  *slot = voice;
  // Lets OnShowCurrency skip its gold sound in this frame. A bill cue that was refused above
  // leaves the mark alone, so the gold sound can still be heard.
  if (cue == SoundCue::BillCollected) billFrame_ = world().time().frameCount;
  return voice;
}

void GameSounds::Play(SoundCue cue, std::optional<Platform::Vector3> position) {
  if (GameSounds* sounds = Instance()) sounds->Cue(cue, position);
}

void GameSounds::SetSoundOn(bool on) {
  soundOn_ = on;
  // StopWind leaves windWanted_ as it is, which is how switching sound back on in mid-game brings
  // the wind back.
  if (!on) StopWind();
  if (on && windWanted_) StartWind();
  if (started_) UpdateMusic();
}

void GameSounds::SetMusicOn(bool on) {
  musicOn_ = on;
  if (started_) UpdateMusic();
}

// The same calls subscribe and unsubscribe: a new handler equals the earlier one by target and
// method. A manager without an instance is skipped.
void GameSounds::MB_Listen(bool status) {
  Manager::MB_Listen(status);
  if (GameManager* game = GameManager::Instance()) {
    game->SetSubscribed(status, "GameStatus_Start",
                        Subscription<GameManager>(this, &GameSounds::OnGameStart));
    game->SetSubscribed(status, "GameStatus_GameOver",
                        Subscription<GameManager>(this, &GameSounds::OnGameOver));
    game->SetSubscribed(status, "GameStatus_Init",
                        Subscription<GameManager>(this, &GameSounds::OnGameReset));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->SetSubscribed(status, CustomManagerEvents::OnBuildingDestroy,
                          Subscription<LevelManager>(this, &GameSounds::OnBuildingDestroy));
    levels->SetSubscribed(status, CustomManagerEvents::MoneySpawn,
                          Subscription<LevelManager>(this, &GameSounds::OnMoneySpawn));
  }
  if (DataManager* data = DataManager::Instance()) {
    data->SetSubscribed(status, "ShowCurrency",
                        Subscription<DataManager>(this, &GameSounds::OnShowCurrency));
  }
}

void GameSounds::MB_Update() {
  // The music waits for the first update: by then the player's switches
  // (applied in the start phase) are known.
  if (!started_) {
    started_ = true;
    UpdateMusic();
  }
  FollowTornado();
}

void GameSounds::OnBuildingDestroy(Arguments&) {
  Cue(SoundCue::BuildingBreaks);
}

void GameSounds::OnMoneySpawn(Arguments&) {
  Cue(SoundCue::BrickSold);
}

void GameSounds::OnShowCurrency(Arguments& payload) {
  const auto gold = payload.Get<std::int32_t>(0);
  const std::int32_t before = lastGold_;
  lastGold_ = gold;
  // A negative earlier amount means there is nothing to compare with, so the new one is only
  // stored. After that, 100 to 70 sounds as a purchase and 70 to 90 as gold arriving.
  if (before < 0 || gold == before) return;
  if (gold < before) {
    Cue(SoundCue::UpgradeBought);
  } else if (billFrame_ != world().time().frameCount) {
    Cue(SoundCue::GoldArrives);
  }
}

void GameSounds::OnGameStart(Arguments&) {
  windWanted_ = true;
  StartWind();
}

void GameSounds::OnGameOver(Arguments& payload) {
  windWanted_ = false;
  StopWind();
  Cue(payload.Get<bool>(0) ? SoundCue::LevelCompleted : SoundCue::LevelFailed);
}

void GameSounds::OnGameReset(Arguments&) {
  windWanted_ = false;
  StopWind();
  // The player is looked up again after a reset, and without a last position the jump to a new
  // place is not taken for speed.
  tornado_ = {};
  lastTornadoPosition_.reset();
}

void GameSounds::UpdateMusic() {
  Platform::AudioService& audio = Audio();
  const bool wanted = soundOn_ && musicOn_;
  if (!wanted) {
    audio.StopMusic();
    return;
  }
  // Music that is already playing is left alone, so repeated switch calls do not restart it.
  if (audio.IsPlaying(audio.music())) return;
  const SoundEffect& music = Table()[SoundCue::Music];
  const Platform::Voice voice =
      audio.PlayMusic(audio.FindSound(NameOf(SoundCue::Music)), music.volume);
  // PlayMusic takes only a volume, so the table's pitch is applied here.
  audio.SetVoice(voice, music.volume, music.pitch);
}

void GameSounds::StartWind() {
  Platform::AudioService& audio = Audio();
  // With sound off nothing starts, but windWanted_ still lets SetSoundOn start it later; a wind
  // already blowing is not doubled.
  if (!soundOn_ || audio.IsPlaying(wind_)) return;
  const SoundEffect& wind = Table()[SoundCue::Wind];
  Platform::PlaySettings settings;
  settings.volume = wind.volume;  // reserved at full; turned down at once
  settings.pitch = wind.pitch;
  settings.loop = true;
  wind_ = audio.Play(audio.FindSound(NameOf(SoundCue::Wind)), settings);
  windLevel_ = 0;
  audio.SetVoice(wind_, wind.volume * kWindQuietest, wind.pitch);
}

void GameSounds::StopWind() {
  Audio().Stop(wind_);
  wind_ = {};
}

void GameSounds::FollowTornado() {
  if (!tornado_) {
    if (auto* player = world().FindFirst<Game::Actors::PlayerActor>())
      tornado_ = player->transform();
    if (!tornado_) return;
  }
  Platform::AudioService& audio = Audio();
  const Platform::Vector3 at = tornado_->position();
  audio.SetListener(at);
  const float dt = world().time().unscaledDeltaTime;
  // The position is still recorded, so the first measured step after the wind starts covers one
  // frame only. The check also keeps dt from being a zero divisor below.
  if (!audio.IsPlaying(wind_) || dt <= 0) {
    lastTornadoPosition_ = at;
    return;
  }
  const Platform::Vector3 step =
      lastTornadoPosition_ ? at - *lastTornadoPosition_ : Platform::Vector3(0);
  lastTornadoPosition_ = at;
  const SoundTable& t = Table();
  // Height is ignored. With windFullSpeed 10, a ground speed of 5 gives a target of 0.5, and 10 or
  // more gives 1.
  const float speed = std::sqrt(step.x * step.x + step.z * step.z) / dt;
  const float target = std::clamp(speed / std::max(t.windFullSpeed, 0.01f), 0.0f, 1.0f);
  // Closes a share of the gap each frame: 0.05 s closes a fifth of it. The limit of 1 stops a
  // frame longer than 0.25 s from overshooting.
  windLevel_ += (target - windLevel_) * std::min(1.0f, dt / kWindFollowSeconds);
  const SoundEffect& wind = t[SoundCue::Wind];
  const auto width = static_cast<float>(Game::Helpers::UpgradeLevels::Current().width);
  // Level 0 gives 0.15 of the table volume, 0.5 gives 0.575 and 1 gives all of it.
  const float volume = wind.volume * (kWindQuietest + (1.0f - kWindQuietest) * windLevel_);
  // Speed raises the pitch and width lowers it, by no more than half: with windWidthPitch 0.05,
  // width 4 gives 0.8, while width 12 would give 0.4 and is held at 0.5.
  const float pitch = wind.pitch * (1.0f + t.windSpeedPitch * windLevel_) *
                      std::max(0.5f, 1.0f - t.windWidthPitch * width);
  audio.SetVoice(wind_, volume, pitch);
}

}  // namespace Game::Audio
