#pragma once
// A windowed run: the SDL window with its GL context, the GL renderer and the
// interface font, wired into a World, and the frame loop that plays it.
//
// The loop polls the window (input goes to the World's InputService through
// SdlInputSource), steps the World by the real frame time and presents the
// frame. Losing focus or minimising pauses the game (no frames are stepped,
// the clock does not run) until the window is back. Vsync paces the frames
// when the driver gives it and the target frame rate is the display's (-1);
// otherwise the loop sleeps to the target rate. A recorded run replayed
// (--input of a --record file) steps the recorded time of each frame. F3 toggles the frame-time
// overlay, F12 saves a screenshot into the data folder. With --screenshot the
// run steps a fixed 1/60 s per frame and saves its last frame, so a given
// command line always gives the same picture. While the preference store
// holds progress it could not write, a warning stays at the top of the
// screen (UnsavedNotice).
//
// Exit codes as the program's: 0 done, 1 a window, GL, font or screenshot
// failure (the message says which).
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/CommandLine.hpp"
#include "app/RunWatch.hpp"
#include "platform/core/OutputFile.hpp"

namespace Platform {
class FontAtlas;
class GlRenderBackend;
class Renderer;
class SdlHaptics;
class SdlWindow;
class WebWindow;
class World;
}  // namespace Platform

namespace App {

class WindowSession {
 public:
  // Null with a message when the window, GL 3.3 or the font cannot be had.
  static std::unique_ptr<WindowSession> Open(const Options& options, std::string& error);
  ~WindowSession();

  // Screen size, the window's input source and the renderer, into `world`
  // (before its first scene is loaded). Without `playerInput` the mouse and
  // keys in the window reach nothing (a recorded run replays alone).
  void Attach(Platform::World& world, bool playerInput = true);
  // What follows a run, called once with its exit code when it has ended:
  // just before Run returns on the desktop; in the page, whose Run never
  // returns (the browser calls each frame), from the last animation frame.
  using Ended = std::function<void(int code)>;

  // Plays until the World quits, the window closes or `frameCap` frames (0:
  // no cap) have run. `dataFolder` (may be empty) receives F12 screenshots.
  // `watch` records, checks and times the frames, and may fix their steps.
  int Run(Platform::World& world, int frameCap, const std::filesystem::path& dataFolder,
          RunWatch& watch, std::ostream& out, std::ostream& err, const Ended& ended = {});
  // The same with nothing recorded, checked or timed.
  int Run(Platform::World& world, int frameCap, const std::filesystem::path& dataFolder,
          std::ostream& out, std::ostream& err) {
    RunWatch none;
    return Run(world, frameCap, dataFolder, none, out, err);
  }

  Platform::Renderer* renderer() const { return renderer_; }

  // The on-screen warning while the World's preference store holds progress
  // it could not write (a full disk): the lines to show, or empty.
  static std::string UnsavedNotice(const Platform::World& world);

 private:
  WindowSession() = default;
  bool SaveScreenshot(const std::filesystem::path& file, Platform::OutputFile::Links links,
                      std::ostream& err);

  Options options_;
#ifdef __EMSCRIPTEN__
  std::unique_ptr<Platform::WebWindow>
      window_;  // the page's canvas (web/src/PageWindowSession.cpp)
#else
  std::unique_ptr<Platform::SdlWindow> window_;
  // The game's vibrations as a rumble on an attached game controller: the
  // process's haptics sink from Attach until the session closes.
  std::unique_ptr<Platform::SdlHaptics> haptics_;
#endif
  std::unique_ptr<Platform::GlRenderBackend> backend_;
  std::unique_ptr<Platform::FontAtlas> font_;
  Platform::Renderer* renderer_ = nullptr;  // owned by the World
};

}  // namespace App
