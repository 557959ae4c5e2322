#pragma once
// WebWindow: the game's "window" in the browser, the page's canvas with its
// WebGL 2 context (OpenGL ES 3.0, which the GL backend draws with).
//
// The canvas fills the page (web/index.html lays it out, portrait or
// landscape); its drawable size is its CSS size times the device pixel ratio,
// so a phone draws at its full resolution. The page's events (touch, mouse,
// keys) go to the attached WebInputSource as they arrive; PumpEvents answers
// what the frame loop needs: the canvas resized, the page hidden (paused, as
// focus loss on the desktop) or shown again. Present() has nothing to do: the
// browser shows the frame when the animation-frame callback returns.
#include <memory>
#include <string>

#include "platform/window/SdlWindow.hpp"

namespace Platform {

class WebInputSource;

class WebWindow {
 public:
  // Null with a message when the canvas has no WebGL 2.
  static std::unique_ptr<WebWindow> Open(const WindowSettings& settings, std::string& error);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  void AttachInput(WebInputSource* input);
  WindowEvents PumpEvents();
  void WaitForEvents(int) {}
  void Present() {}

  int drawableWidth() const { return width_; }
  int drawableHeight() const { return height_; }
  bool vsync() const { return true; }  // one frame per animation frame
  int refreshRate() const { return 60; }
  bool paused() const { return hidden_; }

  // Called by the page's event handlers (WebWindow.cpp).
  void OnVisibility(bool hidden);
  void OnKey(bool down, const char* code, bool repeat, bool& taken);
  WebInputSource* input() const { return input_; }
  void UpdateSize();

 private:
  WebWindow() = default;

  int context_ = 0;
  WebInputSource* input_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  double cssWidth_ = 0;
  double cssHeight_ = 0;
  bool resized_ = false;
  bool hidden_ = false;
  bool reportPause_ = false;
  bool reportResume_ = false;
  bool overlayKey_ = false;
};

}  // namespace Platform
