/*
 * Stands in for a device by counting down each voice's remaining seconds. AddSound stores a
 * sound's length, Start loads it into the slot, Advance lowers it and Finished reads it.
 */
#include "platform/audio/NullAudioBackend.hpp"

namespace Platform {

NullAudioBackend::NullAudioBackend(int voiceCount)
    : voices_(static_cast<size_t>(voiceCount > 0 ? voiceCount : 1)) {}

bool NullAudioBackend::AddSound(SoundId id, const SoundSamples& samples) {
  seconds_[id] = samples.Seconds();
  return true;
}

void NullAudioBackend::Start(int voice, const VoiceStart& start) {
  Slot& slot = voices_.at(static_cast<size_t>(voice));
  const auto length = seconds_.find(start.sound);
  slot.sounding = true;
  slot.loop = start.loop;
  // An unknown sound has no length, so unless it loops it is finished at once.
  slot.left = length == seconds_.end() ? 0.0 : length->second;
  slot.gain = start.gain;
  slot.pitch = start.pitch;
  // Dropping the older half in one go at 131072 records avoids shifting the vector on every start.
  if (played_.size() >= 2 * kKeptRecords)
    played_.erase(played_.begin(), played_.begin() + static_cast<long>(kKeptRecords));
  played_.push_back({voice, start});
}

void NullAudioBackend::Change(int voice, float gain, float pitch) {
  Slot& slot = voices_.at(static_cast<size_t>(voice));
  slot.gain = gain;
  slot.pitch = pitch;
}

void NullAudioBackend::Stop(int voice) {
  voices_.at(static_cast<size_t>(voice)) = Slot{};
}

bool NullAudioBackend::Finished(int voice) {
  const Slot& slot = voices_.at(static_cast<size_t>(voice));
  return !slot.loop && slot.left <= 0;
}

void NullAudioBackend::Advance(double seconds) {
  if (paused_) return;
  for (Slot& slot : voices_) {
    // At pitch 2, half a second uses up one second of sound.
    if (slot.sounding && !slot.loop) slot.left -= seconds * slot.pitch;
  }
}

}  // namespace Platform
