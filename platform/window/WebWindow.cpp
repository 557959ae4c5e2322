/*
 * Ties the page's canvas, its WebGL 2 context and the browser's events to the frame loop. Open
 * creates the context, measures the canvas and then registers handlers that carry the window as
 * their user data. Touches, mouse and keys go straight to the input source, while size, visibility
 * and F3 changes wait in flags until PumpEvents reports and clears them. The input source is
 * attached after Open, so the handlers must cope with having none.
 */
#include "platform/window/WebWindow.hpp"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/input/WebInputSource.hpp"

namespace Platform {

namespace {

constexpr const char* kCanvas = "#canvas";

// The pointer is the one Open registered, so it holds only while the window stays at one address
// and its handlers are still in place.
WebWindow* Of(void* data) {
  return static_cast<WebWindow*>(data);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  WebWindow& window = *Of(data);
  // The mapping has to match the canvas's present layout before this event's coordinates are
  // passed on.
  window.UpdateSize();
  WebInputSource* input = window.input();
  if (!input) return EM_TRUE;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that merely rest on the screen; without this check a second
    // finger landing would start the first one again.
    if (!t.isChanged) continue;
    const auto x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
    // Touchend and touchcancel share the last branch, so a touch the browser takes away ends like
    // a lifted finger.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      input->TouchStart(t.identifier, x, y);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
      input->TouchMove(t.identifier, x, y);
    else
      input->TouchEnd(t.identifier, x, y);
  }
  // Taken: no scrolling or zooming of the page, and no mouse copies.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  WebWindow& window = *Of(data);
  WebInputSource* input = window.input();
  if (!input) return EM_FALSE;
  const auto x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
  // Mousedown and mouseup share the second branch and are told apart by the flag.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
    input->MouseMove(x, y);
  else
    input->MouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
  return EM_TRUE;
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* data) {
  bool taken = false;
  Of(data)->OnKey(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat, taken);
  // A key nobody took keeps its meaning in the browser, such as reloading the page.
  return taken ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
  Of(data)->UpdateSize();
  return EM_FALSE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  Of(data)->OnVisibility(e->hidden != 0);
  return EM_FALSE;
}

// The keyup of a key held while focus moves elsewhere may never arrive, so everything held is let
// go here. Blur alone does not pause; only hiding the page does.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* data) {
  if (WebInputSource* input = Of(data)->input()) input->ReleaseAll();
  return EM_FALSE;
}

}  // namespace

// The settings are not used: the size comes from the page's layout.
std::unique_ptr<WebWindow> WebWindow::Open(const WindowSettings&, std::string& error) {
  std::unique_ptr<WebWindow> window(new WebWindow());
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  // Screenshots of the page read the frame after it was shown.
  attributes.preserveDrawingBuffer = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  // Returning here destroys the window while context_ is still 0, so the destructor has no context
  // to destroy.
  if (context <= 0) {
    error = "the page's canvas has no WebGL 2 (error " + std::to_string(context) + ")";
    return nullptr;
  }
  window->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  window->UpdateSize();
  // The first measurement is the starting size, not a change to report.
  window->resized_ = false;
  void* self = window.get();
  emscripten_set_touchstart_callback(kCanvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, self, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, self, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, self, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(kCanvas, self, EM_FALSE, OnMouse);
  // Keys are listened for on the browser window, since a canvas gets key events only while it has
  // the focus itself.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKeyEvent);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnKeyEvent);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibilityEvent);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, OnBlur);
  return window;
}

// The removal covers all handlers set through Emscripten's HTML5 API, so only one WebWindow should
// live at a time.
WebWindow::~WebWindow() {
  // No handler may call into a window that is gone.
  emscripten_html5_remove_all_event_listeners();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebWindow::AttachInput(WebInputSource* input) {
  input_ = input;
  // Gives a new source its mapping at once instead of at the next PumpEvents.
  UpdateSize();
}

void WebWindow::UpdateSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  // Rounded to whole pixels: 412 CSS pixels at a ratio of 2.625 make 1081.5, so 1082.
  const int width = static_cast<int>(std::lround(cssWidth * ratio));
  const int height = static_cast<int>(std::lround(cssHeight * ratio));
  // A canvas without a layout measures 0; the last good size and mapping then stay.
  if (width <= 0 || height <= 0) return;
  // Setting a canvas's size clears its picture even when the numbers are the same, so it is done
  // only on a real change.
  if (width != width_ || height != height_) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    width_ = width;
    height_ = height;
    resized_ = true;
  }
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  // Refreshed even when the drawable size stayed: 400 CSS pixels at ratio 2 and 800 at ratio 1
  // both give 800, yet touches scale differently.
  if (input_)
    input_->SetMapping({Vector2(static_cast<float>(cssWidth), static_cast<float>(cssHeight)),
                        Vector2(static_cast<float>(width), static_cast<float>(height))});
}

void WebWindow::OnVisibility(bool hidden) {
  // Repeated notices of the same state must not report a second pause or resume.
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    reportPause_ = true;
    if (input_) input_->ReleaseAll();
  } else {
    reportResume_ = true;
  }
}

void WebWindow::OnKey(bool down, const char* code, bool repeat, bool& taken) {
  // Only the first press counts, so holding F3 does not flip the overlay again and again.
  if (down && !repeat && std::strcmp(code, "F3") == 0) {
    overlayKey_ = true;
    taken = true;
    return;
  }
  taken = input_ && input_->KeyChange(code, down, repeat);
}

WindowEvents WebWindow::PumpEvents() {
  // Layout or pixel ratio can change without a resize event, so the size is measured on each call
  // too.
  UpdateSize();
  WindowEvents events;
  events.resized = resized_;
  events.paused = reportPause_;
  events.resumed = reportResume_ && !reportPause_;
  events.overlayKey = overlayKey_;
  // Each flag is reported once, so a second caller in the same frame would miss the events.
  resized_ = reportPause_ = reportResume_ = overlayKey_ = false;
  return events;
}

}  // namespace Platform
