#include "app/CycloneProgram.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/Autopilot.hpp"
#include "app/CommandLine.hpp"
#include "app/ConsoleAnalyticsSink.hpp"
#include "app/FlowReporter.hpp"
#include "app/InputReplay.hpp"
#include "app/PilotInputSource.hpp"
#include "app/PlayPilot.hpp"
#include "app/WindowSession.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "platform/audio/AlAudioBackend.hpp"
#include "platform/audio/AudioService.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/FileAnalyticsSink.hpp"
#include "platform/storage/DataFolder.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/Resources.hpp"

namespace App {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The autopilot's safety cap: ten minutes of game time per level.
constexpr int kAutoplayFramesPerLevel = 600 * 60;
constexpr const char* kRecordKeys[] = {"__ENTITY(GameData)#default", "__ENTITY(PlayerData)#default",
                                       "__ENTITY(CurrencyData)#default"};

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

void PrintContent(const Content::GameContent& content, std::ostream& out) {
  const auto& levels = content.levels;
  out << "content: " << levels.LevelCount() << " levels (" << levels.tutorialLevels.size()
      << " tutorial, " << levels.orderedLevels.size() << " ordered, " << levels.randomLevels.size()
      << " random) from " << Platform::Resources::Root().string() << "; "
      << content.report.ErrorCount() << " errors, " << content.report.WarningCount()
      << " warnings\n";
  for (const auto& problem : content.report.problems()) out << "  " << problem.Text() << '\n';
}

// Reads the records back from the file after the run has closed it: what
// the next start of the program will find.
void PrintStoredRecords(const std::filesystem::path& file, std::ostream& out) {
  out << "stored records (" << file.string() << "):\n";
  auto store = Platform::PreferenceStore::OpenFile(file);
  for (const char* key : kRecordKeys) {
    out << "  " << key << " = ";
    if (store->Has(key)) {
      out << store->Get(key) << '\n';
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

}  // namespace

int CycloneProgram::Main(const std::vector<std::string>& arguments, std::ostream& out,
                         std::ostream& err) {
  const CommandLine::Result parsed = CommandLine::Parse(arguments);
  if (!parsed.options) {
    err << "cyclone: " << parsed.error << '\n' << CommandLine::Usage();
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    out << CommandLine::Usage();
    return 0;
  }
  // A window when there is a display; without one a plain run goes on
  // headless, but a screenshot cannot be taken.
  std::unique_ptr<WindowSession> window;
  if (!options.headless) {
    if (!HasDisplay() && options.screenshot.empty()) {
      out << "cyclone: no display found; running headless\n";
    } else if (!HasDisplay()) {
      err << "cyclone: --screenshot needs a display (run it under xvfb-run)\n";
      return 1;
    } else {
      std::string error;
      window = WindowSession::Open(options, error);
      if (!window) {
        err << "cyclone: " << error << '\n';
        return 1;
      }
    }
  }

  // The data folder: --data-dir must be usable; the default folder may fail
  // (no home folder), and the game then keeps its progress in memory.
  if (options.dataDir.empty()) {
    Platform::DataFolder::ClearOverride();
  } else {
    Platform::DataFolder::SetOverride(options.dataDir);
  }
  const Platform::DataFolder::Result folder = Platform::DataFolder::Ensure();
  if (!folder && !options.dataDir.empty()) {
    err << "cyclone: cannot use --data-dir " << options.dataDir.string() << ": " << folder.error
        << '\n';
    return 2;
  }
  if (folder) {
    out << "data folder: " << folder.path.string() << '\n';
  } else {
    out << "cyclone: no data folder (" << folder.error << "); progress is kept in memory only\n";
  }

  // The content folder: --content for this run only, the build's otherwise.
  std::error_code ec;
  if (!options.contentDir.empty() && !std::filesystem::is_directory(options.contentDir, ec)) {
    err << "cyclone: cannot use --content " << options.contentDir.string()
        << ": there is no such folder\n";
    return 2;
  }
  const ContentRoot contentRoot(options.contentDir);

  std::optional<Platform::InputScript> script;
  if (!options.inputScript.empty()) {
    std::string error;
    script = InputReplay::Read(options.inputScript, error);
    if (!script) {
      err << "cyclone: --input: " << error << '\n';
      return 2;
    }
  }

  const Content::GameContent content = Content::GameContent::Load();
  PrintContent(content, out);

  std::unique_ptr<Platform::FileAnalyticsSink> outbox;
  if (folder) outbox = std::make_unique<Platform::FileAnalyticsSink>(folder.path);
  ConsoleAnalyticsSink analytics(outbox.get(), out);
  Platform::Analytics::SetSink(&analytics);

  const std::filesystem::path storeFile =
      folder ? folder.path / StoreFileName : std::filesystem::path();
  int code = 0;
  {
    Platform::World world;
    if (folder) world.AddService(Platform::PreferenceStore::OpenFile(storeFile));
    if (window) window->Attach(world);
    // Sound with the window (silence if no device opens); headless, none.
    world.AddService(window ? Platform::AlAudioBackend::OpenService()
                            : std::make_unique<Platform::AudioService>());
    if (options.mute) Platform::AudioService::Of(world).SetMuted(true);
    Autopilot* autopilot = nullptr;
    PlayPilot* pilot = nullptr;
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      w.CreateGameObject("FlowReporter").AddComponent<FlowReporter>().out = &out;
      if (options.autoplay) {
        autopilot = &w.CreateGameObject("Autopilot").AddComponent<Autopilot>();
        autopilot->levels = options.levels;
        autopilot->out = &out;
        pilot = &w.CreateGameObject("PlayPilot").AddComponent<PlayPilot>();
        pilot->out = &out;
        pilot->finger = &Platform::InputService::Of(w).AddSource<PilotInputSource>();
        autopilot->pilot = pilot;
      }
      if (script) InputReplay::Attach(w, *script, &out);
    });
    int cap = options.frames > 0
                  ? options.frames
                  : (options.autoplay ? options.levels * kAutoplayFramesPerLevel : 300);
    if (script && options.frames == 0) cap = InputReplay::FramesFor(*script, kFrameSeconds);
    bool noLevel = false;
    if (window) {
      // A window plays until closed unless the run is capped.
      if (options.frames == 0 && !options.autoplay && !script) cap = 0;
      code = window->Run(world, cap, folder ? folder.path : std::filesystem::path(), out, err);
    } else {
      while (!world.quitRequested() && world.time().frameCount < cap) {
        world.Step(kFrameSeconds);
        if ((noLevel = NoLevelBuilt())) break;
      }
    }
    out << "stopped after " << world.time().frameCount << " frames";
    if (autopilot) {
      out << ", " << autopilot->completed() << " of " << options.levels << " levels completed";
      // A screenshot run stops at its frame on purpose.
      if (autopilot->completed() < options.levels && code == 0 && options.screenshot.empty())
        code = 1;
    }
    out << '\n';
    if (pilot) pilot->PrintSummary();
    if (noLevel) {
      err << "cyclone: no level to play: the level lists name no usable ordered or random level "
             "(see the content problems above); stopping\n";
      code = 3;
    }
    // Quit callbacks, destruction, then the store is committed and closed.
    world.Shutdown();
  }
  Platform::Analytics::SetSink(nullptr);
  if (folder) PrintStoredRecords(storeFile, out);
  return code;
}

}  // namespace App
