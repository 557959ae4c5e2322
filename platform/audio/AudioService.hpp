#pragma once
// AudioService: the World's sound. Sounds are made once (AddSound, by name)
// and played as voices with a volume, a pitch and, if they come from a place
// in the world, a position; one looping voice at a time plays on the music
// channel. Master, effects and music gains sit over every voice. Pause holds
// every voice where it is (the game lost focus) and Resume lets them go on.
//
// The mix never clips: each voice reserves its loudest possible level (its
// sound's peak times its volume; the gains above it only lower it), and
// together the live voices reserve at most kHeadroom. A voice that would go
// over is played quieter to fit, or not at all when less than a quarter of
// it would be left, and so is a voice asked for when every slot sounds. A
// thousand pieces a second therefore cost a few refused calls, never noise.
//
// Muted (the --mute of one run) or paused, Play refuses everything.
// Without a backend of its own the service plays through a NullAudioBackend:
// headless runs and tests keep all of the bookkeeping.
//
// In AfterLateUpdate the service advances the backend's clock by the frame's
// unscaled time and frees the slots of voices that have ended.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/AudioVoice.hpp"
#include "platform/audio/SoundSamples.hpp"
#include "platform/core/WorldService.hpp"

namespace Platform {

class AudioService final : public WorldService {
 public:
  // The sum of the live voices' reserved levels stays at or below this.
  static constexpr float kHeadroom = 0.9f;
  // A voice squeezed below this share of its volume is not played.
  static constexpr float kSmallestShare = 0.25f;

  AudioService();
  explicit AudioService(std::unique_ptr<AudioBackend> backend);
  ~AudioService() override;

  // The World's service; made with a null backend on first use.
  static AudioService& Of(World& world);

  // Makes a sound playable under `name`. A name given twice keeps the first
  // sound (logged); an empty sound, or one the backend refuses, is logged and
  // gives kNoSound, which plays nothing.
  SoundId AddSound(const std::string& name, const SoundSamples& samples);
  SoundId FindSound(std::string_view name) const;
  // "" for kNoSound or an unknown id.
  const std::string& SoundName(SoundId sound) const;
  int SoundCount() const { return static_cast<int>(sounds_.size()); }

  // A voice, or an empty handle when it was refused (see above). Volume and
  // pitch are clamped to their ranges; a non-finite one refuses the voice.
  Voice Play(SoundId sound, const PlaySettings& settings);
  // New volume (never above the one the voice was started with: that is
  // what it reserved) and pitch of a live voice; a stale handle is ignored.
  void SetVoice(Voice voice, float volume, float pitch);
  void Stop(Voice voice);
  bool IsPlaying(Voice voice) const;
  int PlayingCount() const;
  int PlayingCount(SoundId sound) const;
  // The reserved level of all live voices (0 to kHeadroom).
  float ReservedLevel() const { return reserved_; }

  // The music loop: replaces the one playing; kNoSound just stops it.
  Voice PlayMusic(SoundId sound, float volume);
  void StopMusic();
  Voice music() const { return music_; }

  // Gains from 0 to 1 (clamped); each change reaches the live voices.
  void SetMasterGain(float gain);
  void SetEffectsGain(float gain);
  void SetMusicGain(float gain);
  float masterGain() const { return master_; }
  float effectsGain() const { return effects_; }
  float musicGain() const { return musicGain_; }

  // Muted: every live voice stops and nothing plays until unmuted.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }

  // Calls may repeat: a second Pause is nothing.
  void Pause();
  void Resume();
  bool paused() const { return paused_; }

  void SetListener(const Vector3& position);

  AudioBackend& backend() { return *backend_; }

  void AfterLateUpdate(World& world) override;
  void Quit(World& world) override;

 private:
  struct Sound {
    std::string name;
    float peak = 0;
  };
  struct Slot {
    bool live = false;
    std::uint32_t generation = 0;
    SoundId sound = kNoSound;
    AudioChannel channel = AudioChannel::Effects;
    float volume = 0;
    float startVolume = 0;
    float pitch = 1;
    float reserved = 0;
  };

  Slot* LiveSlot(Voice voice);
  const Slot* LiveSlot(Voice voice) const;
  float FinalGain(const Slot& slot) const;
  void RefreshGains();
  void Free(std::uint32_t index);
  void StopAll();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Sound> sounds_;  // id - 1
  std::unordered_map<std::string, SoundId> byName_;
  std::vector<Slot> slots_;
  Voice music_;
  float reserved_ = 0;
  float master_ = 1;
  float effects_ = 1;
  float musicGain_ = 1;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace Platform
