// The audio work of one frame while the tornado collects 500 pieces a second
// (8 or 9 pieces a frame at 60 frames a second) with the music and the wind
// playing: GameSounds' cues (rate limit, voice count, pitch draw) and the
// service's bookkeeping (headroom, slots, the end-of-frame sweep), over the
// null backend, so what is measured is our own work and not a device's.
//
// Baseline: a plain loop that mixes the same voices by hand into one frame
// of 44.1 kHz samples (735 of them), the least a software mixer would do for
// what the service lets through. Our work should be a small share of that.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/audio/SoundBank.hpp"
#include "content/audio/SoundTableFile.hpp"
#include "game/audio/GameSounds.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace {

using Game::Audio::GameSounds;
using Game::Audio::SoundCue;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPiecesPerSecond = 500;

struct AudioWorld {
  AudioWorld() {
    world.LoadFirstScene([&](Platform::World& w) {
      Content::SoundBank::MakeInto(Platform::AudioService::Of(w));
      sounds = &w.CreateGameObject("GameSounds").AddComponent<GameSounds>();
      sounds->table =
          std::make_shared<const Game::Audio::SoundTable>(Content::SoundTableFile::Fallback());
    });
    world.Step(kFrame);
    audio = &Platform::AudioService::Of(world);
    audio->PlayMusic(audio->FindSound("music"), 0.2f);
    Platform::PlaySettings wind;
    wind.volume = 0.22f;
    wind.loop = true;
    audio->Play(audio->FindSound("wind"), wind);
  }
  // One frame's cues, and the service's end-of-frame sweep.
  void Frame(int frame) {
    const int due = (frame + 1) * kPiecesPerSecond / 60 - frame * kPiecesPerSecond / 60;
    for (int i = 0; i < due; ++i)
      sounds->Cue(SoundCue::PieceCollected, Platform::Vector3(static_cast<float>(i), 0, 0));
    world.time().unscaledDeltaTime = kFrame;
    world.time().unscaledTime += kFrame;
    audio->AfterLateUpdate(world);
  }

  Platform::World world;
  GameSounds* sounds = nullptr;
  Platform::AudioService* audio = nullptr;
};

void BM_AudioFrameAt500PiecesASecond(benchmark::State& state) {
  AudioWorld a;
  int frame = 0;
  for (auto _ : state) {
    a.Frame(frame++);
    benchmark::DoNotOptimize(a.audio->ReservedLevel());
  }
  state.counters["voices"] = a.audio->PlayingCount();
}
BENCHMARK(BM_AudioFrameAt500PiecesASecond);

// The same voices the service keeps playing, mixed by hand.
void BM_HandMixOfTheSameVoices(benchmark::State& state) {
  AudioWorld a;
  for (int f = 0; f < 120; ++f) a.Frame(f);
  const int voices = a.audio->PlayingCount();
  constexpr int kSamples = 44100 / 60;
  std::vector<std::vector<float>> sources(static_cast<size_t>(voices),
                                          std::vector<float>(44100, 0.25f));
  std::vector<float> gains(static_cast<size_t>(voices), 0.2f);
  std::vector<float> out(kSamples);
  size_t at = 0;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (size_t v = 0; v < sources.size(); ++v) {
      const float* s = sources[v].data() + at;
      for (int i = 0; i < kSamples; ++i) out[static_cast<size_t>(i)] += gains[v] * s[i];
    }
    at = (at + kSamples) % (44100 - kSamples);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = voices;
}
BENCHMARK(BM_HandMixOfTheSameVoices);

}  // namespace

BENCHMARK_MAIN();
