// The audio service over the null backend: what reaches the output, the
// headroom that keeps the mix from clipping, pause and mute.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioService.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

// Each test plays voices through a service owned by the fixture's World and checks them from two
// sides: the handles and counters the service gives back, and the record of starts, gains and
// pitches kept by the null backend. Time advances through Frames, in steps of 1/60 s, so a voice
// ends after a number of frames that follows from its length and pitch. The tones are built with a
// known peak, which lets the expected levels be worked out by hand.
PlaySettings At(float volume, float pitch = 1) {
  PlaySettings p;
  p.volume = volume;
  p.pitch = pitch;
  return p;
}

// Every sample has the same value, so the peak is exactly the one asked for. The sample count is
// seconds times the default rate, rounded down.
SoundSamples Tone(float seconds, float peak) {
  SoundSamples s;
  s.samples.assign(static_cast<size_t>(seconds * s.sampleRate), peak);
  return s;
}

class AudioServiceTest : public ::testing::Test {
 protected:
  AudioServiceTest() {
    auto backend = std::make_unique<NullAudioBackend>(8);
    // The raw pointer has to be taken before the move below, which leaves the unique_ptr empty.
    null = backend.get();
    audio = &static_cast<AudioService&>(
        world.AddService(std::make_unique<AudioService>(std::move(backend))));
    world.LoadFirstScene([](World&) {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }

  // Owns the service, and through it the backend, so the two pointers below are valid only while
  // this World lives.
  World world;
  NullAudioBackend* null = nullptr;
  AudioService* audio = nullptr;
};

TEST_F(AudioServiceTest, VoicesReachTheOutputWithTheirGainsAndEndWithTheirSound) {
  const SoundId click = audio->AddSound("click", Tone(0.1f, 0.5f));
  const SoundId hum = audio->AddSound("hum", Tone(1.0f, 0.5f));
  audio->SetMasterGain(0.5f);
  audio->SetMusicGain(0.4f);

  // A lambda called on the spot adds the position, which At has no parameter for.
  const Voice a = audio->Play(click, [] {
    PlaySettings p = At(0.8f, 2.0f);
    p.position = Vector3(1, 2, 3);
    return p;
  }());
  const Voice m = audio->PlayMusic(hum, 1.0f);
  ASSERT_TRUE(a);
  ASSERT_TRUE(m);
  ASSERT_EQ(null->played().size(), 2u);
  const VoiceStart& first = null->played()[0].start;
  EXPECT_EQ(audio->SoundName(first.sound), "click");
  // No effects gain is set yet, so only the master gain applies: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(first.gain, 0.8f * 0.5f);
  EXPECT_FLOAT_EQ(first.pitch, 2.0f);
  EXPECT_TRUE(first.positioned);
  EXPECT_EQ(first.position, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(null->played()[1].start.gain, 1.0f * 0.4f * 0.5f) << "music answers to its gain";
  EXPECT_TRUE(null->played()[1].start.loop);

  // Gains change the live voices at once.
  audio->SetEffectsGain(0.5f);
  EXPECT_FLOAT_EQ(null->GainOf(static_cast<int>(a.slot)), 0.8f * 0.5f * 0.5f);
  // A voice can be turned down but not above what it reserved.
  audio->SetVoice(m, 2.0f, 1.5f);
  // The voice started at 1.0 * 0.4 * 0.5 = 0.2, so asking for 2.0 leaves it at 0.2, while the new
  // pitch still takes effect.
  EXPECT_FLOAT_EQ(null->GainOf(static_cast<int>(m.slot)), 1.0f * 0.4f * 0.5f);
  EXPECT_FLOAT_EQ(null->PitchOf(static_cast<int>(m.slot)), 1.5f);

  // 0.1 s at pitch 2 is over after 0.05 s; the loop plays on.
  Frames(4);
  // Four frames are about 0.067 s, just past the 0.05 s the click lasts.
  EXPECT_FALSE(audio->IsPlaying(a));
  EXPECT_TRUE(audio->IsPlaying(m));
  // The stale handle does nothing to whatever takes its slot next.
  const Voice b = audio->Play(click, {});
  // The checks below mean something only if the slot really was reused, hence the assert.
  ASSERT_EQ(b.slot, a.slot);
  audio->Stop(a);
  audio->SetVoice(a, 0.0f, 1.0f);
  EXPECT_TRUE(audio->IsPlaying(b));
  EXPECT_GT(null->GainOf(static_cast<int>(b.slot)), 0.0f);
}

TEST_F(AudioServiceTest, ABurstOfVoicesNeverReservesMoreThanTheHeadroom) {
  const SoundId piece = audio->AddSound("piece", Tone(0.2f, 1.0f));
  int accepted = 0;
  float loudest = 0;
  for (int i = 0; i < 500; ++i) {
    if (audio->Play(piece, At(0.3f))) ++accepted;
    EXPECT_LE(audio->ReservedLevel(), AudioService::kHeadroom + 1e-6f);
  }
  float sum = 0;
  for (const auto& p : null->played()) {
    sum += p.start.gain;
    loudest = std::max(loudest, p.start.gain);
  }
  EXPECT_EQ(accepted, 3) << "0.3 + 0.3 + 0.3 fill 0.9; the rest would clip";
  EXPECT_LE(sum, AudioService::kHeadroom + 1e-6f);
  // A voice that only partly fits is played quieter.
  audio->Stop(Voice{0, 1});
  // Stopping the first voice leaves 0.6 reserved, so a request for 0.4 finds 0.3 free and starts
  // at that.
  EXPECT_TRUE(audio->Play(piece, At(0.4f)));
  EXPECT_NEAR(null->played().back().start.gain, 0.3f, 1e-5f);
  // Once they end, the headroom is back.
  Frames(15);
  // Fifteen frames are 0.25 s, longer than the 0.2 s sound.
  EXPECT_EQ(audio->PlayingCount(), 0);
  EXPECT_FLOAT_EQ(audio->ReservedLevel(), 0.0f);
  EXPECT_TRUE(audio->Play(piece, At(0.9f)));
}

TEST_F(AudioServiceTest, EverySlotTakenRefusesTheNextVoice) {
  const SoundId tick = audio->AddSound("tick", Tone(1.0f, 0.01f));
  // Eight tones with a peak of 0.01 add up to very little, so the slots given to the backend run
  // out before the headroom does.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(audio->Play(tick, {}));
  EXPECT_FALSE(audio->Play(tick, {}));
  EXPECT_EQ(audio->PlayingCount(tick), 8);
}

TEST_F(AudioServiceTest, PausedVoicesHoldTheirPlaceAndNothingNewStarts) {
  const SoundId s = audio->AddSound("s", Tone(0.1f, 0.5f));
  const Voice v = audio->Play(s, {});
  audio->Pause();
  // Pausing twice is deliberate: the single Resume below must be enough to undo both.
  audio->Pause();
  EXPECT_TRUE(null->paused());
  EXPECT_FALSE(audio->Play(s, {}));
  Frames(30);
  EXPECT_TRUE(audio->IsPlaying(v)) << "half a second paused is no time for the voice";
  audio->Resume();
  EXPECT_FALSE(null->paused());
  Frames(10);
  EXPECT_FALSE(audio->IsPlaying(v));
}

TEST_F(AudioServiceTest, MutedStopsEverythingAndPlaysNothing) {
  const SoundId s = audio->AddSound("s", Tone(1.0f, 0.5f));
  audio->PlayMusic(s, 0.5f);
  audio->SetMuted(true);
  EXPECT_EQ(audio->PlayingCount(), 0);
  // The music started before muting is in the record, so it is cleared to leave only what the next
  // two calls add.
  null->ClearPlayed();
  EXPECT_FALSE(audio->Play(s, {}));
  EXPECT_FALSE(audio->PlayMusic(s, 1.0f));
  EXPECT_TRUE(null->played().empty());
}

TEST_F(AudioServiceTest, BadSoundsAndBadSettingsPlayNothing) {
  CapturingLogSink log;
  const SoundId s = audio->AddSound("s", Tone(0.5f, 0.5f));
  EXPECT_EQ(audio->AddSound("s", Tone(0.5f, 0.1f)), s) << "the first one stays";
  EXPECT_EQ(audio->AddSound("empty", SoundSamples{}), kNoSound);
  // One warning for the repeated name and one for the sound without samples.
  EXPECT_EQ(log.Count(LogType::Warning), 2);
  EXPECT_FALSE(audio->Play(kNoSound, {}));
  EXPECT_FALSE(audio->Play(SoundId{99}, {}));
  EXPECT_FALSE(audio->Play(s, At(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_FALSE(audio->Play(s, At(1.0f, std::numeric_limits<float>::infinity())));
  EXPECT_FALSE(audio->Play(s, At(0.0f)));
  EXPECT_TRUE(null->played().empty());
  // Out-of-range values are clamped, not passed on.
  ASSERT_TRUE(audio->Play(s, At(7.0f, 100.0f)));
  EXPECT_LE(null->played().back().start.gain, 1.0f);
  EXPECT_FLOAT_EQ(null->played().back().start.pitch, 4.0f);
}

TEST(AudioServiceOfTest, AWorldWithoutOneGetsASilentService) {
  World world;
  AudioService& audio = AudioService::Of(world);
  // The second call must find the service the first one returned, not make another. The fixture is
  // not used here because its World already has a service.
  EXPECT_EQ(&AudioService::Of(world), &audio);
  EXPECT_EQ(audio.backend().Description(), "none");
}

}  // namespace
