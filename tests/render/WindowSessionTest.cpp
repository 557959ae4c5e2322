// The window loop of the program: F3 switches the overlay on, F12 saves a
// screenshot into the data folder, closing the window ends the run, and a
// --screenshot run saves its last frame.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/WindowSession.hpp"
#include "platform/core/World.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/sdk/Haptics.hpp"
#include "platform/sdk/SdlHaptics.hpp"
#include "render/CityScene.hpp"

namespace RenderTest {
namespace {

std::filesystem::path FreshFolder(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   (std::string("cyclone-session-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

int PngsIn(const std::filesystem::path& folder) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    n += entry.path().extension() == ".png";
  return n;
}

TEST(WindowSessionTest, KeysReachTheOverlayAndTheScreenshotFolder) {
  const auto data = FreshFolder("keys");
  std::string error;
  auto session = App::WindowSession::Open(App::Options{}, error);
  ASSERT_TRUE(session) << error;
  World world;
  session->Attach(world);
  world.LoadFirstScene([](World& w) { BuildCityScene(w, 20); });
  std::ostringstream out, err;
  EXPECT_EQ(session->Run(world, 2, data, out, err), 0) << err.str();
  EXPECT_FALSE(session->renderer()->options().showOverlay);
  EXPECT_EQ(PngsIn(data), 0);

  PushKey(SDLK_F3);
  PushKey(SDLK_F12);
  EXPECT_EQ(session->Run(world, 4, data, out, err), 0) << err.str();
  EXPECT_TRUE(session->renderer()->options().showOverlay);
  ASSERT_EQ(PngsIn(data), 1) << out.str();
  EXPECT_NE(out.str().find("screenshot: " + data.string()), std::string::npos);
  PixelImage shot;
  for (const auto& entry : std::filesystem::directory_iterator(data))
    EXPECT_EQ(PngFile::Read(entry.path(), shot), "");
  EXPECT_EQ(shot.width, 540);

  // Closing the window ends the run before its cap.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  const int before = world.time().frameCount;
  EXPECT_EQ(session->Run(world, before + 100, data, out, err), 0);
  EXPECT_EQ(world.time().frameCount, before);
  world.Shutdown();
}

TEST(WindowSessionTest, FramesArePacedToTheTargetFrameRate) {
  std::string error;
  auto session = App::WindowSession::Open(App::Options{}, error);
  ASSERT_TRUE(session) << error;
  World world;
  session->Attach(world);
  world.LoadFirstScene([](World& w) { BuildCityScene(w, 20); });
  world.time().targetFrameRate = 20;  // 50 ms a frame, slower than any display
  std::ostringstream out, err;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(session->Run(world, 6, {}, out, err), 0) << err.str();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.29);  // six frames, the last one's wait included
  // Game time follows the frames' real time.
  EXPECT_GE(world.time().unscaledTime, 0.24);
  world.Shutdown();
}

TEST(WindowSessionTest, AScreenshotRunSavesItsLastFrameOrSaysWhyNot) {
  const auto folder = FreshFolder("shot");
  App::Options options;
  options.screenshot = folder / "city.png";
  std::string error;
  auto session = App::WindowSession::Open(options, error);
  ASSERT_TRUE(session) << error;
  World world;
  session->Attach(world);
  world.LoadFirstScene([](World& w) { BuildCityScene(w, 20); });
  std::ostringstream out, err;
  EXPECT_EQ(session->Run(world, 3, {}, out, err), 0) << err.str();
  EXPECT_EQ(world.time().frameCount, 3);
  PixelImage image;
  EXPECT_EQ(PngFile::Read(options.screenshot, image), "");
  EXPECT_EQ(image.width, 540);
  // The folder goes away during the run: the save fails with a message.
  std::filesystem::remove_all(folder);
  EXPECT_EQ(session->Run(world, 6, {}, out, err), 1);
  EXPECT_NE(err.str().find("cannot write the PNG " + options.screenshot.string()),
            std::string::npos)
      << err.str();
  world.Shutdown();
}

// The game's vibrations reach a game controller's rumble while the window
// plays, and nothing is left pointing at the session after it closes.
TEST(WindowSessionTest, AWindowRumblesThroughTheControllerSinkUntilItCloses) {
  std::string error;
  {
    auto session = App::WindowSession::Open(App::Options{}, error);
    ASSERT_TRUE(session) << error;
    EXPECT_EQ(dynamic_cast<Platform::SdlHaptics*>(&Platform::Haptics::Sink()), nullptr);
    World world;
    session->Attach(world);
    EXPECT_NE(dynamic_cast<Platform::SdlHaptics*>(&Platform::Haptics::Sink()), nullptr);
    Platform::Haptics::Play(Platform::HapticPreset::Selection);  // no controller: nothing
    world.Shutdown();
  }
  EXPECT_EQ(dynamic_cast<Platform::SdlHaptics*>(&Platform::Haptics::Sink()), nullptr);
}

}  // namespace
}  // namespace RenderTest
