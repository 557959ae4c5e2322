#include "app/CycloneProgram.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "app/Autopilot.hpp"
#include "app/CommandLine.hpp"
#include "app/ConsoleAnalyticsSink.hpp"
#include "app/ContentCheck.hpp"
#include "app/ContentWatch.hpp"
#include "app/FlowReporter.hpp"
#include "app/InputReplay.hpp"
#include "app/LevelStart.hpp"
#include "app/LevelWatch.hpp"
#include "app/LogLevelFilter.hpp"
#include "app/OverviewKey.hpp"
#include "app/PilotInputSource.hpp"
#include "app/PlayPilot.hpp"
#include "app/RunWatch.hpp"
#include "app/StopSignals.hpp"
#include "app/ThrowAwayFolder.hpp"
#include "app/WindowSession.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/ContentErrorsBuilder.hpp"
#include "content/scene/OverviewBuilder.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/camera/CityOverview.hpp"
#include "game/ui/ContentErrorsPanel.hpp"
#include "platform/audio/AlAudioBackend.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/FileAnalyticsSink.hpp"
#include "platform/storage/DataFolder.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/Resources.hpp"

namespace App {

namespace {

using Platform::PrintableText;

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The autopilot's safety cap: ten minutes of game time per level.
constexpr int kAutoplayFramesPerLevel = 600 * 60;
// Kept as they stand: the stored keys of the game's records.
constexpr const char* kRecordKeys[] = {"__ENTITY(GameData)#default", "__ENTITY(PlayerData)#default",
                                       "__ENTITY(CurrencyData)#default"};
// Paths and stored values are quoted whole (a long data-folder path is still
// one path), only their control characters escaped.
constexpr std::size_t kWholeText = 1 << 16;

std::string Printable(const std::filesystem::path& path) {
  return PrintableText(path.string(), kWholeText);
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Reads the records back from the file after the run has closed it: what
// the next start of the program will find.
void PrintStoredRecords(const std::filesystem::path& file, std::ostream& out) {
  out << "stored records (" << Printable(file) << "):\n";
  auto store = Platform::PreferenceStore::OpenFile(file);
  for (const char* key : kRecordKeys) {
    out << "  " << key << " = ";
    if (store->Has(key)) {
      out << PrintableText(store->Get(key), kWholeText) << '\n';
    } else {
      out << "(not stored yet)\n";
    }
  }
  store->Close();
}

// After a frame the level manager has always built a level: the game
// builds the next one in the same frame that removes the last. None means
// the lists gave nothing to build, and play would start on an empty city.
bool NoLevelBuilt() {
  const auto* levels = Vantorel::Managers::LevelManager::Instance();
  return levels && !levels->levelActor;
}

// Points the resources at --content's folder for one run, and back after.
class ContentRoot {
 public:
  explicit ContentRoot(const std::filesystem::path& folder) : moved_(!folder.empty()) {
    if (moved_) Platform::Resources::SetRoot(folder);
  }
  ~ContentRoot() {
    if (moved_) Platform::Resources::ResetRoot();
  }
  ContentRoot(const ContentRoot&) = delete;
  ContentRoot& operator=(const ContentRoot&) = delete;

 private:
  bool moved_;
};

// An object of the program's own and everything under it: left out of the
// game's poses.
void OwnTree(const Platform::GameObject& object,
             std::unordered_set<const Platform::GameObject*>& own) {
  own.insert(&object);
  for (const Platform::Transform* child : object.transform().children())
    OwnTree(child->gameObject(), own);
}

// What the set-up phases hand to the play phase.
struct RunSetup {
  std::unique_ptr<WindowSession> window;
  Platform::DataFolder::Result folder;
  std::optional<Platform::InputScript> script;
  std::optional<RunWatch> watch;
};

// What the play phase leaves for the report.
struct PlayOutcome {
  int code = 0;
  int stopSignal = 0;    // the signal that stopped a headless run, or 0
  bool unsaved = false;  // the store still held changes it could not write
  std::filesystem::path storeFile;
};

// A window when there is a display; without one a plain run goes on
// headless, but a screenshot cannot be taken. False: stop with `code`.
bool OpenWindow(const Options& options, RunSetup& setup, std::ostream& out, std::ostream& err) {
  if (options.headless) return true;
  if (!HasDisplay() && options.screenshot.empty()) {
    out << "cyclone: no display found; running headless\n";
  } else if (!HasDisplay()) {
    err << "cyclone: --screenshot needs a display (run it under xvfb-run)\n";
    return false;
  } else {
    std::string error;
    setup.window = WindowSession::Open(options, error);
    if (!setup.window) {
      err << "cyclone: " << PrintableText(error, kWholeText) << '\n';
      return false;
    }
  }
  return true;
}

// The data folder: --data-dir must be usable; the default folder may fail
// (no home folder), and the game then keeps its progress in memory.
bool UseDataFolder(const Options& options, RunSetup& setup, std::ostream& out, std::ostream& err) {
  if (options.dataDir.empty()) {
    Platform::DataFolder::ClearOverride();
  } else {
    Platform::DataFolder::SetOverride(options.dataDir);
  }
  setup.folder = Platform::DataFolder::Ensure();
  const Platform::DataFolder::Result& folder = setup.folder;
  if (!folder && !options.dataDir.empty()) {
    err << "cyclone: cannot use --data-dir " << Printable(options.dataDir) << ": "
        << PrintableText(folder.error, kWholeText) << '\n';
    return false;
  }
  if (folder) {
    out << "data folder: " << Printable(folder.path) << '\n';
  } else {
    out << "cyclone: no data folder (" << PrintableText(folder.error, kWholeText)
        << "); progress is kept in memory only\n";
  }
  return true;
}

// --content must be a folder; --input a readable script.
bool CheckContentAndScript(const Options& options, RunSetup& setup, std::ostream& err) {
  std::error_code ec;
  if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, ec)) {
    err << "cyclone: cannot use --content " << Printable(options.contentDir)
        << ": there is no such folder\n";
    return false;
  }
  if (!options.inputScript.empty()) {
    std::string error;
    setup.script = InputReplay::Read(options.inputScript, error);
    if (!setup.script) {
      err << "cyclone: --input: " << PrintableText(error, kWholeText) << '\n';
      return false;
    }
  }
  return true;
}

// The frames a run may play before it stops by itself; 0: until the window
// closes.
int FrameCap(const Options& options, const RunSetup& setup) {
  int cap = options.frames > 0
                ? options.frames
                : (options.autoplay ? options.levels * kAutoplayFramesPerLevel : 300);
  if (setup.script && options.frames == 0) {
    // A recorded run stops where the recording did.
    cap = setup.script->endFrame() > 0 ? static_cast<int>(setup.script->endFrame())
                                       : InputReplay::FramesFor(*setup.script, kFrameSeconds);
  }
  // A window plays until closed unless the run is capped.
  if (setup.window && options.frames == 0 && !options.autoplay && !setup.script) cap = 0;
  return cap;
}

// The --record, --frame-times and pose-check files are usable.
bool PrepareWatch(const Options& options, RunSetup& setup, std::ostream& err) {
  std::string error;
  setup.watch = RunWatch::Prepare(options, setup.script ? &*setup.script : nullptr, error);
  if (!setup.watch) err << "cyclone: " << PrintableText(error, kWholeText) << '\n';
  return setup.watch.has_value();
}

// A headless screen: --size when given, else the screen a recorded run was
// played on (so its taps land exactly where they did), else the default.
void SizeHeadlessScreen(const Options& options, const RunSetup& setup, Platform::World& world) {
  if (setup.window) return;
  if (options.sizeGiven) {
    Platform::Screen::Of(world).Resize(options.windowWidth, options.windowHeight);
  } else if (setup.script && setup.script->isRecordedRun() && setup.script->screenSize().x > 0) {
    const Platform::Vector2 size = setup.script->screenSize();
    Platform::Screen::Of(world).Resize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
}

// The World from the first scene to quit: builds the scene with the
// reporters and pilots, steps the frames (windowed or headless), prints the
// run's lines, then shuts the World down, which commits and closes the store.
// Plays the run, then hands its outcome to `done`: at once after a headless
// run or the desktop's window loop, or from the page's last animation frame
// (its window loop never returns), so nothing after the run may follow the
// call to Play itself.
void Play(const Options& options, RunSetup& setup, const Content::GameContent& content,
          std::ostream& out, std::ostream& err,
          const std::function<void(const PlayOutcome&)>& done) {
  PlayOutcome outcome;
  const Platform::DataFolder::Result& folder = setup.folder;
  if (folder) outcome.storeFile = folder.path / CycloneProgram::StoreFileName;
  Platform::World world;
  Platform::PreferenceStore* store = nullptr;
  if (folder) {
    auto file = Platform::PreferenceStore::OpenFile(outcome.storeFile);
    store = file.get();
    world.AddService(std::move(file));
  }
  RunWatch& watch = *setup.watch;
  // A recorded run replays alone: the mouse over the window must not join in.
  const bool recordedReplay = setup.script && setup.script->isRecordedRun();
  if (setup.window) setup.window->Attach(world, !recordedReplay);
  SizeHeadlessScreen(options, setup, world);
  // Sound with the window (silence if no device opens); headless, none.
  world.AddService(setup.window ? Platform::AlAudioBackend::OpenService()
                                : std::make_unique<Platform::AudioService>());
  if (options.mute) Platform::AudioService::Of(world).SetMuted(true);
  Autopilot* autopilot = nullptr;
  PlayPilot* pilot = nullptr;
  LevelWatch* levels = nullptr;
  // The program's own objects: not part of the game's poses.
  std::unordered_set<const Platform::GameObject*> own;
  world.LoadFirstScene([&](Platform::World& w) {
    Content::PermanentScene::Build(w, content);
    // A designer's tools, the program's own: the view from above (key O,
    // --overview) and, in the window, the content's errors on the home screen
    // (a headless run prints them and no more).
    CityOverview& overview = Content::OverviewBuilder::Build(w);
    overview.Show(options.overview);
    own.insert(&overview.gameObject());
    auto& overviewKey = w.CreateGameObject("OverviewKey").AddComponent<OverviewKey>();
    overviewKey.overview = overview;
    overviewKey.out = &out;
    own.insert(&overviewKey.gameObject());
    Game::Actors::ContentErrorsPanel* errors =
        setup.window ? Content::ContentErrorsBuilder::Build(w, content) : nullptr;
    if (errors) OwnTree(errors->gameObject(), own);
    Platform::GameObject& reporter = w.CreateGameObject("FlowReporter");
    reporter.AddComponent<FlowReporter>().out = &out;
    own.insert(&reporter);
    if (options.autoplay) {
      autopilot = &w.CreateGameObject("Autopilot").AddComponent<Autopilot>();
      autopilot->levels = options.levels;
      autopilot->out = &out;
      pilot = &w.CreateGameObject("PlayPilot").AddComponent<PlayPilot>();
      pilot->out = &out;
      pilot->finger = &Platform::InputService::Of(w).AddSource<PilotInputSource>();
      autopilot->pilot = pilot;
      own.insert(&autopilot->gameObject());
      own.insert(&pilot->gameObject());
    }
    // The autopilot keeps its own scores; other runs get the same lines.
    levels = &w.CreateGameObject("LevelWatch").AddComponent<LevelWatch>();
    if (!options.autoplay) levels->out = &out;
    levels->speaker = setup.script ? "replay" : "player";
    own.insert(&levels->gameObject());
    if (setup.script) {
      InputReplay::Attach(w, *setup.script, &out);
      own.insert(w.Find("DebugKeys"));
    }
    if (options.watch) {
      auto& contentWatch = w.CreateGameObject("ContentWatch").AddComponent<ContentWatch>();
      contentWatch.out = &out;
      contentWatch.showErrors = setup.window != nullptr;
      contentWatch.errorsPanel = errors;
      own.insert(&contentWatch.gameObject());
    }
  });
  watch.Attach(world, levels, std::move(own));

  const int cap = FrameCap(options, setup);
  bool noLevel = false;
  // What follows the frames, the same for every kind of run.
  const auto finish = [&] {
    // Kept as they stand: tools and tests read these lines.
    out << "stopped after " << world.time().frameCount << " frames";
    if (autopilot) {
      out << ", " << autopilot->completed() << " of " << options.levels << " levels completed";
      // A screenshot run stops at its frame on purpose; a stopped run was asked to.
      if (autopilot->completed() < options.levels && outcome.code == 0 &&
          options.screenshot.empty() && outcome.stopSignal == 0)
        outcome.code = 1;
    }
    out << '\n';
    if (pilot) pilot->PrintSummary();
    if (!watch.Finish(world, out, err) && outcome.code == 0) outcome.code = 1;
    if (noLevel) {
      err << "cyclone: no level to play: the level lists name no usable ordered or random level "
             "(see the content problems above); stopping\n";
      outcome.code = 3;
    }
    // Quit callbacks, destruction, then the store is committed and closed.
    world.Shutdown();
    outcome.unsaved = store && store->HasUnsavedProgress();
    done(outcome);
  };
  if (setup.window) {
    setup.window->Run(world, cap, folder ? folder.path : std::filesystem::path(), watch, out, err,
                      [&](int code) {
                        outcome.code = code;
                        finish();
                      });
  } else {
    // A stop signal ends the run at the end of a frame, never inside one.
    const StopSignals signals;
    while (!world.quitRequested() && world.time().frameCount < cap) {
      const double start = Now();
      const float seconds = watch.StepFor(world).value_or(kFrameSeconds);
      world.Step(seconds);
      watch.AfterFrame(world, seconds, Now() - start, 0.0, out);
      if ((noLevel = NoLevelBuilt())) break;
      if ((outcome.stopSignal = StopSignals::Received()) != 0) break;
    }
    finish();
  }
}

// The exit code of a run that played, and the lines that explain it.
int Report(const PlayOutcome& outcome, std::ostream& err) {
  int code = outcome.code;
  if (outcome.stopSignal != 0) {
    err << "cyclone: " << StopSignals::Name(outcome.stopSignal)
        << ": stopped at the end of the frame" << (outcome.unsaved ? "" : "; progress saved")
        << '\n';
    code = StopSignals::ExitCode(outcome.stopSignal);
  }
  if (outcome.unsaved) {
    err << "cyclone: progress not saved: " << Printable(outcome.storeFile)
        << " could not be written (full disk, or the file or folder not writable); the levels "
           "and gold of this run are lost\n";
    code = CycloneProgram::kExitProgressNotSaved;
  }
  return code;
}

// A designer's run (--level, or --content without --data-dir) plays on a
// throw-away data folder, so the player's own progress is never read or
// changed. False: stop with code 1.
bool UseThrowAwayFolder(Options& options, ThrowAwayFolder& folder, std::ostream& out,
                        std::ostream& err) {
  if (!options.dataDir.empty() || (options.levelName.empty() && options.contentDir.empty()))
    return true;
  std::string error;
  if (!folder.Make(error)) {
    err << "cyclone: no throw-away data folder: " << PrintableText(error, kWholeText)
        << "; name one with --data-dir\n";
    return false;
  }
  options.dataDir = folder.path();
  out << "throw-away progress in the temporary data folder " << Printable(folder.path())
      << " (removed at exit; --data-dir DIR keeps it)\n";
  return true;
}

// --level: the progress record of the run's folder is set to the index
// that plays the level. False: stop with `code`.
bool StartAtLevel(const Options& options, const RunSetup& setup,
                  const Content::GameContent& content, bool throwAway, std::ostream& out,
                  std::ostream& err, int& code) {
  if (options.levelName.empty()) return true;
  const std::optional<LevelStart::Found> found =
      LevelStart::Find(content.levels, options.levelName);
  if (!found) {
    err << "cyclone: --level: no playable level named \"" << PrintableText(options.levelName)
        << "\" in the level lists; the levels are: "
        << PrintableText(LevelStart::Names(content.levels), kWholeText) << '\n';
    code = 2;
    return false;
  }
  std::string error;
  if (!setup.folder || !LevelStart::WriteProgress(setup.folder.path / CycloneProgram::StoreFileName,
                                                  found->index, error)) {
    err << "cyclone: --level: "
        << PrintableText(error.empty() ? "no data folder" : error, kWholeText) << '\n';
    code = 1;
    return false;
  }
  out << "level: starting at \"" << PrintableText(options.levelName) << "\" (" << found->list
      << " list, level " << found->index + 1 << ")"
      << (throwAway ? " on throw-away progress" : ", the progress of --data-dir set to it") << '\n';
  return true;
}

}  // namespace

int CycloneProgram::Main(const std::vector<std::string>& arguments, std::ostream& out,
                         std::ostream& err) {
  const CommandLine::Result parsed = CommandLine::Parse(arguments);
  if (!parsed.options) {
    err << "cyclone: " << PrintableText(parsed.error, kWholeText) << '\n' << CommandLine::Usage();
    return 2;
  }
  Options options = *parsed.options;
  if (options.help) {
    out << CommandLine::Usage();
    return 0;
  }
  // A check's report is its output: the log's copy of each problem stays
  // off stderr unless asked for.
  const LogLevelFilter logFilter(
      options.logLevel.empty() ? (options.check ? "none" : "warning") : options.logLevel, err);
  RunSetup setup;
  if (options.check) {
    if (!CheckContentAndScript(options, setup, err)) return 2;
    const ContentRoot contentRoot(options.contentDir);
    return ContentCheck::Run(options.strict, out);
  }
  ThrowAwayFolder throwAway;
  if (!UseThrowAwayFolder(options, throwAway, out, err)) return 1;
  if (!OpenWindow(options, setup, out, err)) return 1;
  if (!UseDataFolder(options, setup, out, err)) return 2;
  if (!CheckContentAndScript(options, setup, err)) return 2;
  if (!PrepareWatch(options, setup, err)) return 2;
  // The content folder: --content for this run only, the build's otherwise.
  const ContentRoot contentRoot(options.contentDir);
  const Content::GameContent content = Content::GameContent::Load();
  ContentCheck::Print(content, out);
  if (int code = 0;
      !StartAtLevel(options, setup, content, !throwAway.path().empty(), out, err, code))
    return code;

  std::unique_ptr<Platform::FileAnalyticsSink> outbox;
  if (setup.folder) outbox = std::make_unique<Platform::FileAnalyticsSink>(setup.folder.path);
  ConsoleAnalyticsSink analytics(outbox.get(), out);
  Platform::Analytics::SetSink(&analytics);
  int code = 0;
  Play(options, setup, content, out, err, [&](const PlayOutcome& outcome) {
    Platform::Analytics::SetSink(nullptr);
    if (setup.folder) PrintStoredRecords(outcome.storeFile, out);
    code = Report(outcome, err);
  });
  return code;
}

}  // namespace App
