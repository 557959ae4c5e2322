#include "platform/window/SdlWindow.hpp"

#include <SDL.h>

#include "platform/input/SdlInputSource.hpp"

namespace Platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video (is there a display?): ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int width = settings.width;
  int height = settings.height;
  SDL_DisplayMode desktop;
  if (settings.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at the desktop's size from the start: the switch to full screen is
    // the window manager's job, and without one (a kiosk, Xvfb) the window
    // would otherwise keep the portrait size while reporting the screen's.
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      width = desktop.w;
      height = desktop.h;
    }
  }
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  if (settings.fullscreen) window->SettleFullscreen();
  SDL_GL_GetDrawableSize(window->window_, &window->lastWidth_, &window->lastHeight_);
  window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!window->vsync_) SDL_GL_SetSwapInterval(0);
  return window;
}

void SdlWindow::SettleFullscreen() {
  // The switch to the desktop's resolution is carried out by the window
  // system after the window exists: until it has, the drawable may keep an
  // older size, and a first frame drawn at that size would fill only a
  // corner of the screen. Let the window system answer (a few event rounds,
  // a fraction of a second at most).
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return;
  for (int round = 0; round < 20; ++round) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= mode.w && h >= mode.h) break;
    SDL_Delay(10);
  }
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowEvents SdlWindow::PumpEvents() {
  WindowEvents out;
  const bool wasPaused = paused_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input_) input_->Feed(e);
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F3) out.overlayKey = true;
        if (e.key.keysym.sym == SDLK_F12) out.screenshotKey = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Any change of the drawable counts as a resize, whether or not the
  // window system said so (a mode change may come without a size event).
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w != lastWidth_ || h != lastHeight_) {
    out.resized = true;
    lastWidth_ = w;
    lastHeight_ = h;
  }
  paused_ = focusLost_ || minimised_;
  out.paused = paused_ && !wasPaused;
  out.resumed = !paused_ && wasPaused;
  return out;
}

void SdlWindow::WaitForEvents(int milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window_);
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

}  // namespace Platform
