// The window session of the page: the canvas (WebWindow) with its WebGL 2
// context, the GL renderer and the interface font, and a frame loop that the
// browser steps, one frame per animation frame (emscripten_set_main_loop):
// no blocking loop, no Asyncify. Run() hands the loop to the browser and does
// not come back; the page's frames go on until the World quits or the run's
// frame cap is reached, when the loop stops and the store is committed.
// A hidden page is paused, as a desktop window that lost focus.
#include <emscripten/emscripten.h>

#include <chrono>

#include "PageVibration.hpp"
#include "app/WindowSession.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/input/WebInputSource.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/sdk/Haptics.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/WebStoreSync.hpp"
#include "platform/window/WebWindow.hpp"

namespace App {

namespace {

// The page's sync of the data folder to IndexedDB (web/page.js); it reports
// a failed sync on the console as a failed save is reported.
void SyncStore() {
  EM_ASM({
    if (Module.cycloneSyncStore) Module.cycloneSyncStore();
  });
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What one animation frame needs; lives as long as the page.
struct PageLoop {
  WindowSession* session = nullptr;
  Platform::WebWindow* window = nullptr;
  Platform::Renderer* renderer = nullptr;
  Platform::World* world = nullptr;
  RunWatch* watch = nullptr;
  std::ostream* out = nullptr;
  int frameCap = 0;
  double last = 0;
  WindowSession::Ended ended;
};

PageLoop loop;
// The page's haptics, installed while the page has a window session.
PageVibration vibration;

void Frame(void*) {
  Platform::World& world = *loop.world;
  if (world.quitRequested() || (loop.frameCap != 0 && world.time().frameCount >= loop.frameCap)) {
    emscripten_cancel_main_loop();
    // The rest of the run (its summary, the World's shutdown, which commits
    // the store, and the stored records), as after the desktop's loop.
    if (loop.ended) loop.ended(0);
    SyncStore();
    return;
  }
  const Platform::WindowEvents events = loop.window->PumpEvents();
  if (events.resized)
    Platform::Screen::Of(world).Resize(loop.window->drawableWidth(), loop.window->drawableHeight());
  if (events.overlayKey)
    loop.renderer->options().showOverlay = !loop.renderer->options().showOverlay;
  if (events.paused || events.resumed) {
    Platform::Screen::Of(world).SetFocused(!events.paused);
    if (events.paused) {
      world.Step(0);  // the paused screen, in a frame that takes no game time
      Platform::AudioService::Of(world).Pause();
      // A hidden page may never come back: what was won is kept now.
      SyncStore();
    } else {
      Platform::AudioService::Of(world).Resume();
    }
  }
  if (loop.window->paused()) {
    loop.last = Now();  // the pause does not count as game time
    return;
  }
  const double start = Now();
  const float seconds = loop.watch->StepFor(world).value_or(static_cast<float>(start - loop.last));
  loop.last = start;
  loop.renderer->SetFrameSeconds(seconds);
  world.Step(seconds);
  loop.renderer->options().notice = WindowSession::UnsavedNotice(world);
  loop.watch->AfterFrame(world, seconds, Now() - start, 0.0, *loop.out);
}

}  // namespace

WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> WindowSession::Open(const Options& options, std::string& error) {
  if (!options.screenshot.empty()) {
    error = "the page takes no --screenshot (save the page's picture from the browser)";
    return nullptr;
  }
  std::unique_ptr<WindowSession> session(new WindowSession());
  session->options_ = options;
  session->font_ = Platform::FontAtlas::Load(
      options.fontFile.empty() ? Platform::FontAtlas::DefaultFile() : options.fontFile, error);
  if (!session->font_) return nullptr;
  Platform::WindowSettings settings;
  session->window_ = Platform::WebWindow::Open(settings, error);
  if (!session->window_) return nullptr;
  session->backend_ = Platform::GlRenderBackend::Create(error);
  if (!session->backend_) return nullptr;
  return session;
}

void WindowSession::Attach(Platform::World& world, bool playerInput) {
  Platform::Screen::Of(world).Resize(window_->drawableWidth(), window_->drawableHeight());
  if (playerInput)
    window_->AttachInput(&Platform::InputService::Of(world).AddSource<Platform::WebInputSource>());
  world.AddService(std::make_unique<Platform::WebStoreSync>(SyncStore));
  Platform::Haptics::SetSink(&vibration);
  auto renderer = std::make_unique<Platform::Renderer>(*backend_, font_.get());
  renderer_ = renderer.get();
  world.AddService(std::move(renderer));
}

bool WindowSession::SaveScreenshot(const std::filesystem::path&, Platform::OutputFile::Links,
                                   std::ostream&) {
  return false;
}

int WindowSession::Run(Platform::World& world, int frameCap, const std::filesystem::path&,
                       RunWatch& watch, std::ostream& out, std::ostream&, const Ended& ended) {
  loop = {this, window_.get(), renderer_, &world, &watch, &out, frameCap, Now(), ended};
  // Never returns: the stack of the caller stays as it is, so the World and
  // everything the caller made live on while the browser calls Frame.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  return 0;
}

}  // namespace App
