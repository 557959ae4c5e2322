// Losing focus pauses the game's sound with the game, and getting it back
// lets the sound go on: the window loop tells the World's AudioService.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "app/WindowSession.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/core/World.hpp"
#include "render/CityScene.hpp"

namespace RenderTest {
namespace {

void PushWindowEvent(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // The session's window: the newest one.
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_GetWindowFromID(id)) e.window.windowID = id;
  e.window.event = event;
  SDL_PushEvent(&e);
}

TEST(SoundPauseTest, FocusLostPausesTheSoundAndFocusBackResumesIt) {
  std::string error;
  auto session = App::WindowSession::Open(App::Options{}, error);
  ASSERT_TRUE(session) << error;
  World world;
  session->Attach(world);
  auto& audio = static_cast<AudioService&>(world.AddService(std::make_unique<AudioService>()));
  auto& output = static_cast<NullAudioBackend&>(audio.backend());
  world.LoadFirstScene([](World& w) { BuildCityScene(w, 10); });
  SoundSamples tone;
  tone.samples.assign(44100, 0.3f);
  const Voice voice = audio.Play(audio.AddSound("tone", tone), PlaySettings{});
  std::ostringstream out, err;
  ASSERT_EQ(session->Run(world, 2, {}, out, err), 0) << err.str();
  EXPECT_FALSE(audio.paused());

  // Away from the game for a while: no frames, no sound, the voice waits.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int before = world.time().frameCount;
  const double gameTimeBefore = world.time().time;
  session->Run(world, before + 1000, {}, out, err);
  closer.join();
  // One frame that takes no game time shows the paused screen; no more.
  EXPECT_LE(world.time().frameCount, before + 1);
  EXPECT_EQ(world.time().time, gameTimeBefore);
  EXPECT_TRUE(audio.paused());
  EXPECT_TRUE(output.paused());
  EXPECT_TRUE(audio.IsPlaying(voice)) << "a second-long sound outlives 1.5 s away";

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_EQ(session->Run(world, world.time().frameCount + 2, {}, out, err), 0);
  EXPECT_FALSE(audio.paused());
  EXPECT_FALSE(output.paused());
  world.Shutdown();
}

}  // namespace
}  // namespace RenderTest
