#pragma once
// SdlWindow: the game's window with its OpenGL 3.3 core context (SDL2).
//
// Portrait 540 x 960 by default, resizable, high-DPI aware (the drawable may
// have more pixels than the window has points; the game works in drawable
// pixels), optionally full screen on the desktop's resolution. Vsync is asked
// for when wanted; when the driver refuses it the loop paces frames by the
// clock instead (see vsync()).
//
// The window loop owns SDL's event queue: PumpEvents hands input events to
// the attached SdlInputSource and answers what the loop itself needs (quit,
// focus, size, the F3 and F12 keys). SDL video is started by Open and shut
// down with the window, so a headless run never touches it.
#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

class SdlInputSource;

struct WindowSettings {
  int width = 540;  // points
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Cyclone City";
};

struct WindowEvents {
  bool quit = false;
  bool resized = false;  // the drawable's size changed (see drawableWidth)
  // Focus lost or minimised: the game pauses; back: it resumes.
  bool paused = false;
  bool resumed = false;
  bool overlayKey = false;     // F3
  bool screenshotKey = false;  // F12
};

class SdlWindow {
 public:
  // Null with a message when SDL video, the window or a GL 3.3 core context
  // cannot be had.
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Input events go to `input` (may be null).
  void AttachInput(SdlInputSource* input) { input_ = input; }
  // Handles every queued event.
  WindowEvents PumpEvents();
  // Sleeps until an event comes or the time runs out (while paused).
  void WaitForEvents(int milliseconds);
  // Shows the drawn frame (waits for the display when vsync is on).
  void Present();

  int drawableWidth() const;
  int drawableHeight() const;
  bool vsync() const { return vsync_; }
  // The display's refresh rate in Hz; 60 when the system does not say.
  int refreshRate() const;
  bool paused() const { return paused_; }
  SDL_Window* handle() const { return window_; }

 private:
  SdlWindow() = default;
  // Waits (briefly) until a full-screen window has the display's size.
  void SettleFullscreen();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SdlInputSource* input_ = nullptr;
  bool vsync_ = false;
  bool paused_ = false;
  bool focusLost_ = false;
  bool minimised_ = false;
  // The drawable size last reported, to see changes without a size event.
  int lastWidth_ = 0;
  int lastHeight_ = 0;
};

}  // namespace Platform
