/*
 * Decides which voices may sound and tells the backend what to do with them. Play checks a voice
 * against the shared reserved level, takes the first free slot and returns a handle of slot index
 * and generation. Later calls with that handle go through LiveSlot, which turns stale ones away.
 * Explicit stops, muting, quitting and the check for ended voices all lead to Free, which silences
 * the slot and gives its reserve back.
 */
#include "platform/audio/AudioService.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/NullAudioBackend.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace Platform {

namespace {

constexpr float kLowestPitch = 0.25f;
constexpr float kHighestPitch = 4.0f;

// Any non-finite value gives 0, infinity included, so a bad gain silences instead of going to
// full.
float Unit(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// SoundName returns a reference, so its miss case needs a string that outlives the call.
const std::string kNoName;

}  // namespace

AudioService::AudioService() : AudioService(std::make_unique<NullAudioBackend>()) {}

// backend_ is declared before slots_ and so is built first, which lets slots_ ask it for the voice
// count. Slot i is the backend's voice i.
AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      slots_(static_cast<size_t>(std::max(1, backend_->VoiceCount()))) {}

AudioService::~AudioService() = default;

AudioService& AudioService::Of(World& world) {
  return world.Service<AudioService>();
}

SoundId AudioService::AddSound(const std::string& name, const SoundSamples& samples) {
  if (const SoundId known = FindSound(name); known != kNoSound) {
    Debug::LogWarning("Audio: the sound \"" + name + "\" is made already; the first one stays.");
    return known;
  }
  if (samples.samples.empty() || samples.sampleRate <= 0) {
    Debug::LogWarning("Audio: the sound \"" + name + "\" has no samples; it plays nothing.");
    return kNoSound;
  }
  // Ids are the index plus one, which keeps 0 for kNoSound: the first sound gets 1 and sits at
  // sounds_[0]. Nothing is stored until the backend accepts, so a refused id goes to the next
  // sound.
  const auto id = static_cast<SoundId>(sounds_.size() + 1);
  if (!backend_->AddSound(id, samples)) {
    Debug::LogWarning("Audio: the output refused the sound \"" + name + "\"; it plays nothing.");
    return kNoSound;
  }
  // A non-finite sample would be a fault of the maker; counting it as full
  // scale keeps the headroom honest anyway.
  float peak = samples.Peak();
  if (!std::isfinite(peak)) peak = 1;
  sounds_.push_back({name, peak});
  byName_.emplace(name, id);
  return id;
}

SoundId AudioService::FindSound(std::string_view name) const {
  const auto it = byName_.find(std::string(name));
  return it == byName_.end() ? kNoSound : it->second;
}

const std::string& AudioService::SoundName(SoundId sound) const {
  if (sound == kNoSound || sound > sounds_.size()) return kNoName;
  return sounds_[sound - 1].name;
}

Voice AudioService::Play(SoundId sound, const PlaySettings& settings) {
  if (muted_ || paused_ || sound == kNoSound || sound > sounds_.size()) return {};
  if (!std::isfinite(settings.volume) || !std::isfinite(settings.pitch)) return {};
  float volume = Unit(settings.volume);
  const float pitch = std::clamp(settings.pitch, kLowestPitch, kHighestPitch);
  const float peak = sounds_[sound - 1].peak;
  // A silent voice would only use up a slot, and a zero peak would divide by zero below.
  if (volume <= 0 || peak <= 0) return {};

  // Headroom: squeeze the voice into what is left, or leave it out.
  const float left = kHeadroom - reserved_;
  // With 0.6 reserved, 0.3 is left. A sound of peak 0.8 at volume 0.5 needs 0.4, so it is fitted
  // to 0.3 / 0.8 = 0.375. With only 0.05 left it would get 0.0625, under a quarter of 0.5, and is
  // refused.
  if (peak * volume > left) {
    const float fitted = left / peak;
    if (fitted < volume * kSmallestShare) return {};
    volume = fitted;
  }
  const auto free =
      std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.live; });
  // Nothing has been changed up to here, so a refusal leaves no reserve to undo.
  if (free == slots_.end()) return {};

  Slot& slot = *free;
  slot.live = true;
  // Counts up at each reuse, so handles to the slot's earlier voices stop matching.
  ++slot.generation;
  slot.sound = sound;
  slot.channel = settings.channel;
  slot.volume = volume;
  // The volume after fitting, not the one asked for: it is the ceiling SetVoice keeps to, because
  // the reserve covers no more.
  slot.startVolume = volume;
  slot.pitch = pitch;
  slot.reserved = peak * volume;
  reserved_ += slot.reserved;

  VoiceStart start;
  start.sound = sound;
  start.gain = FinalGain(slot);
  start.pitch = pitch;
  start.loop = settings.loop;
  start.positioned = settings.position.has_value();
  if (settings.position) start.position = *settings.position;
  const auto index = static_cast<std::uint32_t>(free - slots_.begin());
  backend_->Start(static_cast<int>(index), start);
  return {index, slot.generation};
}

// The reserve is left alone even when the volume drops, so the voice can rise again to its
// starting volume without a new headroom check.
void AudioService::SetVoice(Voice voice, float volume, float pitch) {
  Slot* slot = LiveSlot(voice);
  if (!slot || !std::isfinite(volume) || !std::isfinite(pitch)) return;
  slot->volume = std::min(Unit(volume), slot->startVolume);
  slot->pitch = std::clamp(pitch, kLowestPitch, kHighestPitch);
  backend_->Change(static_cast<int>(voice.slot), FinalGain(*slot), slot->pitch);
}

void AudioService::Stop(Voice voice) {
  if (LiveSlot(voice)) Free(voice.slot);
}

bool AudioService::IsPlaying(Voice voice) const {
  return LiveSlot(voice) != nullptr;
}

int AudioService::PlayingCount() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

int AudioService::PlayingCount(SoundId sound) const {
  return static_cast<int>(std::count_if(
      slots_.begin(), slots_.end(), [sound](const Slot& s) { return s.live && s.sound == sound; }));
}

Voice AudioService::PlayMusic(SoundId sound, float volume) {
  // Stopped first, so the old loop's slot and reserve are free for the new one. If Play then
  // refuses, music_ is an empty handle and no music sounds.
  StopMusic();
  if (sound == kNoSound) return {};
  PlaySettings settings;
  settings.volume = volume;
  settings.loop = true;
  settings.channel = AudioChannel::Music;
  music_ = Play(sound, settings);
  return music_;
}

void AudioService::StopMusic() {
  Stop(music_);
  music_ = {};
}

void AudioService::SetMasterGain(float gain) {
  master_ = Unit(gain);
  RefreshGains();
}

void AudioService::SetEffectsGain(float gain) {
  effects_ = Unit(gain);
  RefreshGains();
}

void AudioService::SetMusicGain(float gain) {
  musicGain_ = Unit(gain);
  RefreshGains();
}

// Stopped voices are freed, so unmuting brings nothing back; music has to be started again.
void AudioService::SetMuted(bool muted) {
  muted_ = muted;
  if (muted) StopAll();
}

void AudioService::Pause() {
  if (paused_) return;
  paused_ = true;
  backend_->SetPaused(true);
}

void AudioService::Resume() {
  if (!paused_) return;
  paused_ = false;
  backend_->SetPaused(false);
}

void AudioService::SetListener(const Vector3& position) {
  if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
    backend_->SetListener(position);
}

void AudioService::AfterLateUpdate(World& world) {
  if (paused_) return;
  // Advancing before the check lets a voice whose time runs out in this frame be freed in it.
  backend_->Advance(world.time().unscaledDeltaTime);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live && backend_->Finished(static_cast<int>(i))) Free(i);
  }
}

void AudioService::Quit(World&) {
  StopAll();
}

AudioService::Slot* AudioService::LiveSlot(Voice voice) {
  if (!voice || voice.slot >= slots_.size()) return nullptr;
  Slot& slot = slots_[voice.slot];
  return slot.live && slot.generation == voice.generation ? &slot : nullptr;
}

const AudioService::Slot* AudioService::LiveSlot(Voice voice) const {
  return const_cast<AudioService*>(this)->LiveSlot(voice);
}

// Each gain lies between 0 and 1, so the product never exceeds the slot's volume and the reserve
// stays an upper bound: 0.5 * 0.8 * 0.5 = 0.2.
float AudioService::FinalGain(const Slot& slot) const {
  const float channel = slot.channel == AudioChannel::Music ? musicGain_ : effects_;
  return slot.volume * channel * master_;
}

void AudioService::RefreshGains() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live)
      backend_->Change(static_cast<int>(i), FinalGain(slots_[i]), slots_[i].pitch);
  }
}

void AudioService::Free(std::uint32_t index) {
  Slot& slot = slots_[index];
  backend_->Stop(static_cast<int>(index));
  reserved_ = std::max(0.0f, reserved_ - slot.reserved);
  // Cleared before the check below, which would otherwise count this slot as live. The generation
  // is kept, so the next Play counts on from it.
  slot.live = false;
  slot.reserved = 0;
  // The sum drifts by rounding; with nothing left it is exactly zero.
  if (std::none_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }))
    reserved_ = 0;
}

void AudioService::StopAll() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live) Free(i);
  }
  music_ = {};
}

}  // namespace Platform
