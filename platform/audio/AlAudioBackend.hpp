#pragma once
// AlAudioBackend: the AudioService's backend over OpenAL (OpenAL Soft on the
// desktop; the browser build has the same API). Only AlAudioBackend.cpp
// touches OpenAL. Each sound is one 16-bit mono buffer; each voice slot one
// source, made at open. Voices without a position play at the listener
// (relative to it, at its origin); positioned ones fade with distance.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.hpp"

namespace Platform {

class AudioService;

class AlAudioBackend {
 public:
  // The default output device, or nullptr with `error` saying why (no
  // device, no context, no sources).
  static std::unique_ptr<AudioBackend> Open(std::string& error);
  // The service the game plays through: over OpenAL when a device opens,
  // else over the null backend after a logged warning (a machine without
  // sound plays silently, it never fails to start).
  static std::unique_ptr<AudioService> OpenService();
};

}  // namespace Platform
