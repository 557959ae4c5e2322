/*
 * Opens the default output device, makes its context current, gathers as many sources as it gives
 * up to a limit, and drives them as numbered voices. Open undoes its earlier steps when a later
 * one fails; once they all succeed, a Backend owns the handles. Samples are converted once into
 * buffers kept by sound id, and Start ties a buffer to the voice's source. Start and SetPaused
 * share the paused flag, so a voice started during a pause is held as well.
 */
#include "platform/audio/AlAudioBackend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioService.hpp"
#include "platform/core/Log.hpp"

namespace Platform {

namespace {

// Enough for a busy city: the service's headroom, not this number, keeps
// the mix clean.
constexpr int kWantedSources = 32;
// Positioned voices: full volume within this many units, half at twice it.
constexpr float kReferenceDistance = 12.0f;
// Beyond this a voice gets no quieter: with the rolloff left at 1, its gain bottoms out at 12 / 80
// = 0.15 of its own.
constexpr float kMaxDistance = 80.0f;

class Backend final : public AudioBackend {
 public:
  // The context must be current already, because the distance model is set on the current context.
  Backend(ALCdevice* device, ALCcontext* context, std::vector<ALuint> sources)
      : device_(device), context_(context), sources_(std::move(sources)) {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    description_ = std::string("OpenAL (") + (name ? name : "default device") + ")";
    // Clamped: nearer than the reference distance counts as at it, so closeness never lifts a
    // voice above its given gain. At 24 units the factor is 12 / 24 = 0.5.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // The order matters: a buffer still attached to a source cannot be deleted, a context should not
  // be current when destroyed, and a device closes only once its contexts are gone.
  ~Backend() override {
    for (ALuint s : sources_) alSourceStop(s);
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  std::string Description() const override { return description_; }
  int VoiceCount() const override { return static_cast<int>(sources_.size()); }

  bool AddSound(SoundId id, const SoundSamples& samples) override {
    std::vector<ALshort> pcm(samples.samples.size());
    std::transform(samples.samples.begin(), samples.samples.end(), pcm.begin(), [](float s) {
      // NaN would pass through clamp and has no meaningful integer value, so non-finite samples
      // become silence. 0.5 becomes 16384, and -1 becomes -32767.
      const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
      return static_cast<ALshort>(std::lround(clamped * 32767.0f));
    });
    // Errors stick until read; an older one would be blamed on alGenBuffers.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), samples.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return false;
    }
    buffers_[id] = buffer;
    return true;
  }

  void Start(int voice, const VoiceStart& start) override {
    const auto buffer = buffers_.find(start.sound);
    if (buffer == buffers_.end()) return;
    const ALuint s = sources_[static_cast<size_t>(voice)];
    // A playing or paused source refuses a new buffer, so it is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer->second));
    alSourcei(s, AL_LOOPING, start.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, start.gain);
    alSourcef(s, AL_PITCH, start.pitch);
    alSourcei(s, AL_SOURCE_RELATIVE, start.positioned ? AL_FALSE : AL_TRUE);
    const Vector3 p = start.positioned ? start.position : Vector3(0, 0, 0);
    alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
    alSourcePlay(s);
    // Playing, then pausing, leaves the source in the paused state that SetPaused looks for when
    // it resumes.
    if (paused_) alSourcePause(s);
  }

  void Change(int voice, float gain, float pitch) override {
    const ALuint s = sources_[static_cast<size_t>(voice)];
    alSourcef(s, AL_GAIN, gain);
    alSourcef(s, AL_PITCH, pitch);
  }

  void Stop(int voice) override {
    const ALuint s = sources_[static_cast<size_t>(voice)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }

  bool Finished(int voice) override {
    // A failed query leaves this value, so the voice counts as ended. A paused source does not,
    // which keeps its slot taken.
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[static_cast<size_t>(voice)], AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
  }

  void SetListener(const Vector3& position) override {
    alListener3f(AL_POSITION, position.x, position.y, position.z);
  }

  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    for (ALuint s : sources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      // Only playing sources are paused and only paused ones resumed; playing a stopped source
      // would start its sound again from the beginning.
      if (paused && state == AL_PLAYING) alSourcePause(s);
      if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
  }

 private:
  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> sources_;
  std::unordered_map<SoundId, ALuint> buffers_;
  std::string description_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> AlAudioBackend::Open(std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio output device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device gave no context";
    return nullptr;
  }
  std::vector<ALuint> sources;
  alGetError();
  // Asked for one at a time, so a device that fails on the 17th still gives 16 voices.
  for (int i = 0; i < kWantedSources; ++i) {
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) break;
    sources.push_back(s);
  }
  if (sources.empty()) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the audio device gave no voices";
    return nullptr;
  }
  return std::make_unique<Backend>(device, context, std::move(sources));
}

std::unique_ptr<AudioService> AlAudioBackend::OpenService() {
  std::string error;
  std::unique_ptr<AudioBackend> backend = Open(error);
  // A null backend is passed on; the AudioService constructor replaces it with a NullAudioBackend.
  if (!backend) Debug::LogWarning("Audio: " + error + "; the game plays without sound.");
  return std::make_unique<AudioService>(std::move(backend));
}

}  // namespace Platform
