/*
 * Opens the font, window and GL backend, connects them to a World and runs its frame loop. Attach
 * has to come before Run, because the loop uses the renderer_ that Attach sets. Each played frame
 * passes through events, the World's step, a screenshot if one is due, the present and the rate
 * limit, in that order. A screenshot path in the options switches the whole loop to fixed steps,
 * with no pausing and no sleeping.
 */
#include "app/WindowSession.hpp"

#include <chrono>
#include <ctime>
#include <thread>

#include "app/WritableCheck.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/OutputFile.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/input/SdlInputSource.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/sdk/Haptics.hpp"
#include "platform/sdk/SdlHaptics.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/window/SdlWindow.hpp"

namespace App {

namespace {

constexpr float kFixedFrameSeconds = 1.0f / 60.0f;
constexpr int kDefaultScreenshotFrames = 60;

// A steady clock never goes backwards, so changing the system time cannot produce a negative or
// huge frame step.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path TimestampedName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::filesystem::path file = folder / (std::string("screenshot-") + stamp + ".png");
  // A dangling link counts as taken too (exists() would follow it).
  std::error_code ec;
  // The stamp has one-second resolution, so two shots in the same second collide: the second gets
  // "-2" before ".png", the next "-3".
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(file, ec)); ++n)
    file = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace

WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> WindowSession::Open(const Options& options, std::string& error) {
  // Tested before anything is opened, so a bad path fails without a window appearing.
  if (!options.screenshot.empty()) {
    error = CheckWritable(options.screenshot, "screenshot");
    if (!error.empty()) return nullptr;
  }
  std::unique_ptr<WindowSession> session(new WindowSession());
  session->options_ = options;
  session->font_ = Platform::FontAtlas::Load(
      options.fontFile.empty() ? Platform::FontAtlas::DefaultFile() : options.fontFile, error);
  if (!session->font_) return nullptr;
  Platform::WindowSettings settings;
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.fullscreen = options.fullscreen;
  session->window_ = Platform::SdlWindow::Open(settings, error);
  if (!session->window_) return nullptr;
  // Created after the window, whose GL context it needs; as a later member it is also destroyed
  // first.
  session->backend_ = Platform::GlRenderBackend::Create(error);
  if (!session->backend_) return nullptr;
  return session;
}

void WindowSession::Attach(Platform::World& world, bool playerInput) {
  Platform::Screen::Of(world).Resize(window_->drawableWidth(), window_->drawableHeight());
  if (playerInput) {
    auto& input =
        Platform::InputService::Of(world).AddSource<Platform::SdlInputSource>(window_->handle());
    window_->AttachInput(&input);
  }
  // Kept across calls, so a second Attach hands the sink the same object.
  if (!haptics_) haptics_ = std::make_unique<Platform::SdlHaptics>();
  Platform::Haptics::SetSink(haptics_.get());
  auto renderer = std::make_unique<Platform::Renderer>(*backend_, font_.get());
  // Taken before the move empties the local pointer; from then on it is valid only as long as the
  // World keeps the service.
  renderer_ = renderer.get();
  world.AddService(std::move(renderer));
}

bool WindowSession::SaveScreenshot(const std::filesystem::path& file,
                                   Platform::OutputFile::Links links, std::ostream& err) {
  Platform::PixelImage image;
  std::string error;
  // A failed read leaves its message in error; otherwise Write's result replaces it, and an empty
  // string there means success.
  if (!backend_->ReadPixels(image, error) ||
      !(error = Platform::PngFile::Write(file, image, links)).empty()) {
    err << "cyclone: " << Platform::PrintableText(error, 600) << '\n';
    return false;
  }
  return true;
}

int WindowSession::Run(Platform::World& world, int frameCap,
                       const std::filesystem::path& dataFolder, RunWatch& watch, std::ostream& out,
                       std::ostream& err, const Ended& ended) {
  const bool fixedSteps = !options_.screenshot.empty();
  // Without a cap lastFrame would never be true and no picture would be taken; 60 steps of 1/60 s
  // make about one second of game time.
  if (fixedSteps && frameCap == 0) frameCap = kDefaultScreenshotFrames;
  double last = Now();
  int code = 0;
  while (!world.quitRequested() && (frameCap == 0 || world.time().frameCount < frameCap)) {
    const Platform::WindowEvents events = window_->PumpEvents();
    if (events.quit) break;
    if (events.resized)
      Platform::Screen::Of(world).Resize(window_->drawableWidth(), window_->drawableHeight());
    if (events.overlayKey) renderer_->options().showOverlay = !renderer_->options().showOverlay;
    if ((events.paused || events.resumed) && !fixedSteps) {
      // A screenshot run never pauses. Otherwise the game is told, and at a
      // pause one frame that takes no game time shows the paused screen.
      Platform::Screen::Of(world).SetFocused(!events.paused);
      if (events.paused) {
        world.Step(0);
        window_->Present();
      }
    }
    if (events.paused) Platform::AudioService::Of(world).Pause();
    if (events.resumed) Platform::AudioService::Of(world).Resume();
    if (window_->paused() && !fixedSteps) {
      // Waiting keeps the paused loop from spinning; the continue goes back to PumpEvents, so a
      // quit or a resume is still noticed.
      window_->WaitForEvents(100);
      last = Now();  // the pause does not count as game time
      continue;
    }
    const double start = Now();
    // A fixed step wins, then a step supplied by watch, then measured time: frame starts at 10.000
    // and 10.016 give 0.016.
    const float seconds = fixedSteps
                              ? kFixedFrameSeconds
                              : watch.StepFor(world).value_or(static_cast<float>(start - last));
    // Set to this frame's start, not its end, so the time spent stepping, presenting and sleeping
    // counts in the next step.
    last = start;
    renderer_->SetFrameSeconds(seconds);
    world.Step(seconds);
    // Progress the store could not write stays on screen until it is saved.
    renderer_->options().notice = UnsavedNotice(world);
    // Read before any screenshot work, which therefore enters neither of the two durations passed
    // to AfterFrame.
    const double submitted = Now();
    if (events.screenshotKey) {
      if (dataFolder.empty()) {
        err << "cyclone: no data folder for screenshots\n";
      } else {
        const std::filesystem::path file = TimestampedName(dataFolder);
        // The game names this file itself: a link in the data folder is not followed.
        if (SaveScreenshot(file, Platform::OutputFile::Links::Refuse, err))
          out << "screenshot: " << Platform::PrintableText(file.string()) << '\n';
      }
    }
    // The opposite of the loop's cap test, made after the step: once it holds, no further frame
    // runs.
    const bool lastFrame = frameCap != 0 && world.time().frameCount >= frameCap;
    // Saved before Present, since a swap may leave the back buffer undefined. A failure here
    // changes the exit code, while a failed key-press screenshot is only reported.
    if (fixedSteps && lastFrame) {
      if (!SaveScreenshot(options_.screenshot, Platform::OutputFile::Links::Follow, err))
        code = 1;
      else
        out << "screenshot: " << Platform::PrintableText(options_.screenshot.string()) << '\n';
    }
    const double swapStart = Now();
    window_->Present();
    watch.AfterFrame(world, seconds, submitted - start, Now() - swapStart, out);
    // Without vsync, or below the display's rate, the clock paces frames.
    const int target = world.time().targetFrameRate;
    // With no positive target, vsync gives 0 (no sleep) and its absence gives the display's rate.
    // On a 60 Hz vsync display a target of 30 sleeps, but a target of 60 leaves the pacing to
    // Present.
    const int rate = target > 0 ? target : (window_->vsync() ? 0 : window_->refreshRate());
    if (!fixedSteps && rate > 0 && (!window_->vsync() || rate < window_->refreshRate())) {
      // Measured from the frame's start, so work already done shortens the sleep: at 30 frames per
      // second, 10 ms of work leaves about 23 ms.
      const double wake = start + 1.0 / rate;
      if (wake > Now()) std::this_thread::sleep_for(std::chrono::duration<double>(wake - Now()));
    }
  }
  if (ended) ended(code);
  return code;
}

}  // namespace App
