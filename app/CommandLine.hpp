#pragma once
// The command line of `cyclone`:
//
//   cyclone [--headless] [--autoplay [--levels N]] [--frames N] [--data-dir DIR]
//           [--input FILE] [--record FILE] [--pose-checksum] [--frame-times FILE]
//           [--content DIR] [--level NAME] [--check [--strict]] [--watch]
//           [--log-level LEVEL]
//           [--size WxH] [--fullscreen] [--screenshot FILE] [--font FILE]
//           [--mute] [--overview]
//
// Parsing never exits the process: it gives the options, or a message that
// names the bad argument (the program prints it with the usage line and
// exits with code 2).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
  // No window: SDL video and GL are never started (no display needed).
  bool headless = false;
  // The autopilot requests play and plays each level to its completion.
  bool autoplay = false;
  // With autoplay: how many levels to complete before quitting.
  int levels = 3;
  // Stop after this many frames; 0 is the default: 300 frames (5 s) without
  // autoplay, a safety cap of 10 minutes per level with it.
  int frames = 0;
  // The persistent data folder; empty: the platform's default.
  std::filesystem::path dataDir;
  // An input script (platform/input/InputScript.hpp) played at the screen
  // instead of a player; empty: none.
  std::filesystem::path inputScript;
  // Where to write the run's input, frame steps and pose checksums as an
  // input script that --input plays again exactly (RunWatch.hpp); empty:
  // not recorded.
  std::filesystem::path recordFile;
  // Print the checksum of every object's pose at the end of each level.
  bool poseChecksum = false;
  // Where to write each frame's time (FrameTimes.hpp); empty: not measured.
  std::filesystem::path frameTimesFile;
  // The content folder (levels, settings) to play; empty: the build's
  // (CYCLONE_CONTENT_DIR).
  std::filesystem::path contentDir;
  // Start at this level (a name from any of the three lists) on throw-away
  // progress; empty: where the saved progress stands.
  std::string levelName;
  // Load the content, print its report and exit: 1 on errors, 0 otherwise
  // (2 with `strict` when there are warnings).
  bool check = false;
  bool strict = false;
  // Rebuild the level in play when a file of the content folder changes.
  bool watch = false;
  // The debug lines that reach stderr: "none", "error", "warning" or "info".
  // Unset: errors and warnings (none at all with --check, whose report is
  // the output).
  std::string logLevel;
  bool help = false;
  // No sound at all for this run; the player's stored switches stay as
  // they are.
  bool mute = false;
  // Start in the view from above the whole city (the key O switches back
  // and forth); with --screenshot the picture shows that view.
  bool overview = false;

  // ---- the window ----
  // Window size in points (portrait by default).
  int windowWidth = 540;
  int windowHeight = 960;
  // --size was given: a headless run takes it as its screen too.
  bool sizeGiven = false;
  bool fullscreen = false;
  // Save the last frame as a PNG here; frames then step a fixed 1/60 s so
  // the picture is the same on every machine (default 60 frames).
  std::filesystem::path screenshot;
  // The TrueType font of the interface; empty: the default face.
  std::filesystem::path fontFile;
};

class CommandLine {
 public:
  struct Result {
    std::optional<Options> options;
    std::string error;  // set when options is empty
  };

  static Result Parse(const std::vector<std::string>& arguments);
  static std::string Usage();
};

}  // namespace App
