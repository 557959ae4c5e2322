#pragma once
// NullAudioBackend: plays nothing and writes down every order, so headless
// runs keep the same voice bookkeeping as a real device and tests can read
// what would have been heard. A voice ends when the real seconds passed
// (Advance, while not paused) reach its sound's length divided by its pitch.
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace Platform {

class NullAudioBackend final : public AudioBackend {
 public:
  struct Played {
    int voice = 0;
    VoiceStart start;
  };

  explicit NullAudioBackend(int voiceCount = 32);

  std::string Description() const override { return "none"; }
  int VoiceCount() const override { return static_cast<int>(voices_.size()); }
  bool AddSound(SoundId id, const SoundSamples& samples) override;
  void Start(int voice, const VoiceStart& start) override;
  void Change(int voice, float gain, float pitch) override;
  void Stop(int voice) override;
  bool Finished(int voice) override;
  void SetListener(const Vector3& position) override { listener_ = position; }
  void SetPaused(bool paused) override { paused_ = paused; }
  void Advance(double seconds) override;

  // The record keeps at least this many of the latest voices: a headless
  // run of thousands of levels does not grow without bound.
  static constexpr size_t kKeptRecords = 65536;

  // Every voice started, in order (the oldest dropped beyond twice
  // kKeptRecords).
  const std::vector<Played>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  bool paused() const { return paused_; }
  // The gain and pitch a voice sounds with now (0 for a silent slot).
  float GainOf(int voice) const { return voices_.at(static_cast<size_t>(voice)).gain; }
  float PitchOf(int voice) const { return voices_.at(static_cast<size_t>(voice)).pitch; }
  const Vector3& listener() const { return listener_; }

 private:
  struct Slot {
    bool sounding = false;
    bool loop = false;
    double left = 0;  // seconds of sound at pitch 1 still to play
    float gain = 0;
    float pitch = 1;
  };

  std::unordered_map<SoundId, double> seconds_;
  std::vector<Slot> voices_;
  std::vector<Played> played_;
  Vector3 listener_{0, 0, 0};
  bool paused_ = false;
};

}  // namespace Platform
