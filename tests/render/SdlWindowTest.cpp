// The window's own events: F3 and F12 reach the loop, losing focus or
// minimising pauses and coming back resumes, closing quits, and the input
// source hears the pointer (released when focus goes, so nothing sticks).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/SdlInputSource.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

void PushWindowEvent(SDL_Window* window, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = event;
  SDL_PushEvent(&e);
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

TEST_F(WindowTest, FunctionKeysFocusAndQuitReachTheLoop) {
  window_->PumpEvents();  // whatever the server sent at start
  SdlInputSource input(window_->handle());
  window_->AttachInput(&input);

  PushKey(SDLK_F3);
  WindowEvents e = window_->PumpEvents();
  EXPECT_TRUE(e.overlayKey);
  EXPECT_FALSE(e.screenshotKey);
  PushKey(SDLK_F12);
  EXPECT_TRUE(window_->PumpEvents().screenshotKey);

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 10;
  down.button.y = 20;
  SDL_PushEvent(&down);
  window_->PumpEvents();
  PushWindowEvent(window_->handle(), SDL_WINDOWEVENT_FOCUS_LOST);
  e = window_->PumpEvents();
  EXPECT_TRUE(e.paused);
  EXPECT_TRUE(window_->paused());
  std::vector<InputEvent> events;
  input.Poll(world, events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEventType::PointerDown);
  EXPECT_EQ(events[1].type, InputEventType::PointerUp);  // released with the focus

  PushWindowEvent(window_->handle(), SDL_WINDOWEVENT_FOCUS_GAINED);
  e = window_->PumpEvents();
  EXPECT_TRUE(e.resumed);
  EXPECT_FALSE(window_->paused());
  PushWindowEvent(window_->handle(), SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_TRUE(window_->PumpEvents().paused);
  PushWindowEvent(window_->handle(), SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(window_->PumpEvents().resumed);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(window_->PumpEvents().quit);
  window_->AttachInput(nullptr);
}

}  // namespace
}  // namespace RenderTest
