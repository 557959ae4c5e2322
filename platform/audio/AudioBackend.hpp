#pragma once
// AudioBackend: what actually makes the sound. The AudioService owns one and
// keeps all the bookkeeping (voice slots, gains, the mix's headroom); a
// backend only turns its orders into sound. AlAudioBackend plays through
// OpenAL; NullAudioBackend plays nothing and records every order, for
// headless runs and tests.
//
// Voices are slots 0 .. VoiceCount() - 1, chosen by the service. Gains come
// final (volume times channel times master gain); the backend never raises
// them, so the service's headroom holds at the output.
#include <string>

#include "platform/audio/AudioVoice.hpp"
#include "platform/audio/SoundSamples.hpp"

namespace Platform {

struct VoiceStart {
  SoundId sound = kNoSound;
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool positioned = false;
  Vector3 position{0, 0, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // "OpenAL (device name)", "none": for the start-up line.
  virtual std::string Description() const = 0;
  // How many voices can sound at once.
  virtual int VoiceCount() const = 0;
  // Takes a copy of the samples under `id`; false if it could not (the
  // service then plays nothing for that sound).
  virtual bool AddSound(SoundId id, const SoundSamples& samples) = 0;
  virtual void Start(int voice, const VoiceStart& start) = 0;
  virtual void Change(int voice, float gain, float pitch) = 0;
  virtual void Stop(int voice) = 0;
  // A voice that has played to its end (never true for a looping one).
  virtual bool Finished(int voice) = 0;
  virtual void SetListener(const Vector3& position) = 0;
  // Holds every voice where it is, and lets them go on again.
  virtual void SetPaused(bool paused) = 0;
  // Real seconds since the last call, while not paused: a backend without a
  // clock of its own (the null one) counts its voices' time with it.
  virtual void Advance(double /*seconds*/) {}
};

}  // namespace Platform
