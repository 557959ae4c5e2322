/*
 * Turns the program's arguments into one Options value or one error message, in a single pass from
 * left to right. Parse matches each argument against the known names and fetches a following value
 * through a local function that also moves the loop on; Number reads whole numbers, and the
 * window's options go through ParseWindowOption. A bad argument returns at once, so the leftmost
 * one is reported. Rules between options are checked after the loop and so hold in whatever order
 * the options were typed. A repeated option keeps its last value.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <limits>

namespace App {

namespace {

// A whole number in [low, high], or nothing.
std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit, so "60fps" reads as 60 with ptr short of end, and the test below refuses it. Empty text
  // and numbers too large for an int come back as an error in ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

// The window's options; empty, or what is wrong.
template <class Value>
std::string ParseWindowOption(const std::string& a, Value&& value, Options& options) {
  // Takes no value, so it returns before value() is called; that call would use up the next
  // argument.
  if (a == "--fullscreen") {
    options.fullscreen = true;
    return {};
  }
  // Called once only, since each call that succeeds moves the caller's loop on by one argument.
  std::optional<std::string> text = value();
  if (!text || text->empty())
    return a + (a == "--size" ? " needs a size such as 540x960" : " needs a file");
  if (a == "--screenshot") {
    options.screenshot = *text;
  } else if (a == "--font") {
    options.fontFile = *text;
  } else {
    // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the height text is
    // "960x2", which Number refuses.
    const size_t x = text->find('x');
    std::optional<int> w =
        x == std::string::npos ? std::nullopt : Number(text->substr(0, x), 64, 16384);
    // Without the npos test, x + 1 would wrap round to 0 and a plain "540" would pass as 540 by
    // 540.
    std::optional<int> h =
        x == std::string::npos ? std::nullopt : Number(text->substr(x + 1), 64, 16384);
    if (!w || !h) return "--size expects WIDTHxHEIGHT, each 64 to 16384, got '" + *text + "'";
    options.windowWidth = *w;
    options.windowHeight = *h;
    // The sizes alone cannot show this: typing the default 540x960 sets the flag too.
    options.sizeGiven = true;
  }
  return {};
}

}  // namespace

// The ranges and defaults in this text are typed by hand, so a new limit in the parser or a new
// default in Options must be repeated here. CYCLONE_CONTENT_DIR has to be a string literal,
// because the compiler joins it to the text on either side.
std::string CommandLine::Usage() {
  return "usage: cyclone [--headless] [--autoplay [--levels N]] [--frames N] [--data-dir DIR]\n"
         "               [--input FILE] [--record FILE] [--pose-checksum] [--frame-times FILE]\n"
         "               [--content DIR] [--level NAME] [--check [--strict]] [--watch]\n"
         "               [--log-level LEVEL]\n"
         "               [--size WxH] [--fullscreen] [--screenshot FILE] [--font FILE]\n"
         "               [--mute] [--overview]\n"
         "  --headless      run without a window\n"
         "  --autoplay      let the autopilot play: it taps the buttons and steers the tornado\n"
         "  --levels N      with --autoplay: levels to complete before quitting (1-10000, default "
         "3)\n"
         "  --frames N      stop after N frames, 1-2147483647 (headless default 300; with\n"
         "                  --input: 2 s after the script; a window plays until it is closed)\n"
         "  --data-dir DIR  keep the saved progress and the analytics outbox in DIR\n"
         "  --size WxH      window size in points, each 64-16384 (default 540x960); with\n"
         "                  --headless the screen size (default 1080x1920, or a recording's)\n"
         "  --fullscreen    fill the screen\n"
         "  --screenshot FILE  save the last frame as a PNG (with --frames N, default 60)\n"
         "  --font FILE     TrueType font of the interface\n"
         "  --input FILE    play the taps and keys of an input script (\"cyclone-input 1\");\n"
         "                  while it plays, key L completes the level and K fails it\n"
         "  --record FILE   write this run's input and frame steps as an input script that\n"
         "                  --input FILE plays again exactly, headless or in the window\n"
         "  --pose-checksum print a checksum of every object's pose at the end of each level\n"
         "  --frame-times FILE  write each frame's time to FILE and print p50, p95, p99, max\n"
         "  --content DIR   play the content folder DIR (levels/, settings/, GameBase/) instead "
         "of\n"
         "                  the build's " CYCLONE_CONTENT_DIR
         "\n"
         "                  (progress then goes to a temporary folder unless --data-dir)\n"
         "  --level NAME    start at the level NAME (tutorial, ordered or random) on throw-away\n"
         "                  progress in a temporary folder unless --data-dir\n"
         "  --check         load the content, print its report and exit: 0 no errors, 1 errors\n"
         "  --strict        with --check: exit 2 when there are warnings (and no errors)\n"
         "  --watch         rebuild the level in play when a content file changes (the tornado\n"
         "                  back at its start, progress kept) and print the new report\n"
         "  --log-level LEVEL  the debug lines on stderr: none, error, warning (default), info\n"
         "  --mute          no sound this run (the sound switches in the settings are kept)\n"
         "  --overview      start in the view from above the whole city: its walls, the\n"
         "                  tornado's start, the sell pad, the converter and every building's\n"
         "                  power (with --screenshot the picture of that view; needs a window)\n"
         "  --help          show this text\n"
         "keys in the window: F3 shows or hides the frame statistics, F12 saves a screenshot\n"
         "                    into the data folder, O switches between the play camera and the\n"
         "                    view from above the whole city (--overview)\n"
         "exit codes: 0 done; 1 the autopilot played fewer levels than asked, or the window,\n"
         "            GL 3.3, the font or the screenshot failed, or --check found errors;\n"
         "            2 bad command line, an unknown --level name, or --check --strict found\n"
         "            warnings; 3 the content has no level to play;\n"
         "            4 progress not saved (the store could not be written; wins over 1 and 3);\n"
         "            129, 130, 143 a headless run stopped by SIGHUP, SIGINT or SIGTERM at the\n"
         "            end of a frame, its progress saved (128 + the signal's number)\n";
}

// Expects the arguments without the program's own name; the first entry is parsed like the others
// and would be refused as unknown.
CommandLine::Result CommandLine::Parse(const std::vector<std::string>& arguments) {
  Options options;
  // The default of 3 levels looks the same as a typed "--levels 3", so the check after the loop
  // needs this flag.
  bool levelsGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Stays bound to the option's name when value() moves i, so the messages below still name the
    // option and not its value.
    const std::string& a = arguments[i];
    // The option's value: the next argument, unless it is another option.
    auto value = [&]() -> std::optional<std::string> {
      // Text that starts with two dashes counts as an option, so "--frames --mute" reports a
      // missing number. A single dash passes: "--frames -5" gets as far as Number and fails its
      // range. A file name that starts with two dashes needs a folder in front, such as "./--run".
      if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) return std::nullopt;
      // Moving i here makes the loop skip the value, which would otherwise be parsed as an
      // argument of its own.
      return arguments[++i];
    };
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--autoplay") {
      options.autoplay = true;
    } else if (a == "--mute") {
      options.mute = true;
    } else if (a == "--overview") {
      options.overview = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument elsewhere on the line gives its error and
      // not the help text.
      options.help = true;
    } else if (a == "--levels" || a == "--frames") {
      std::optional<std::string> text = value();
      if (!text) return {std::nullopt, a + " needs a number"};
      const int high = a == "--levels" ? 10000 : std::numeric_limits<int>::max();
      // The range starts at 1 because a frames value of 0 in Options stands for the default
      // length.
      std::optional<int> n = Number(*text, 1, high);
      if (!n) {
        return {std::nullopt, a + " expects a whole number from 1 to " + std::to_string(high) +
                                  ", got '" + *text + "'"};
      }
      if (a == "--levels") {
        options.levels = *n;
        levelsGiven = true;
      } else {
        options.frames = *n;
      }
    } else if (a == "--input") {
      std::optional<std::string> text = value();
      if (!text || text->empty()) return {std::nullopt, "--input needs an input script file"};
      options.inputScript = *text;
    } else if (a == "--record" || a == "--frame-times") {
      std::optional<std::string> text = value();
      if (!text || text->empty()) return {std::nullopt, a + " needs a file"};
      (a == "--record" ? options.recordFile : options.frameTimesFile) = *text;
    } else if (a == "--pose-checksum") {
      options.poseChecksum = true;
    } else if (a == "--check" || a == "--strict" || a == "--watch") {
      (a == "--check" ? options.check : a == "--strict" ? options.strict : options.watch) = true;
    } else if (a == "--level") {
      std::optional<std::string> text = value();
      if (!text || text->empty()) return {std::nullopt, "--level needs a level name"};
      options.levelName = *text;
    } else if (a == "--log-level") {
      std::optional<std::string> text = value();
      // Only these exact lower-case words pass. An empty text fails as well, since an empty
      // logLevel means unset.
      if (!text || (*text != "none" && *text != "error" && *text != "warning" && *text != "info"))
        return {std::nullopt, "--log-level expects none, error, warning or info"};
      options.logLevel = *text;
    } else if (a == "--data-dir" || a == "--content") {
      // Only a missing or empty name is refused here; whether the folder can be used is found out
      // after parsing.
      std::optional<std::string> text = value();
      if (!text || text->empty()) return {std::nullopt, a + " needs a folder"};
      (a == "--data-dir" ? options.dataDir : options.contentDir) = *text;
    } else if (a == "--size" || a == "--fullscreen" || a == "--screenshot" || a == "--font") {
      // An empty string means success. The same value function is handed over, so a value read in
      // there moves this loop on too.
      if (std::string error = ParseWindowOption(a, value, options); !error.empty())
        return {std::nullopt, error};
    } else {
      // A value after an option that takes none ends up here as well: in "--mute on" the unknown
      // argument is "on".
      return {std::nullopt, "unknown argument '" + a + "'"};
    }
  }
  // From here on the options are checked against each other, and the first broken rule is the one
  // reported.
  if (options.headless && !options.screenshot.empty()) {
    return {std::nullopt, "--screenshot needs a window; leave out --headless"};
  }
  if (options.headless && options.overview) {
    return {std::nullopt, "--overview is a view in the window; leave out --headless"};
  }
  if (options.strict && !options.check) {
    return {std::nullopt, "--strict needs --check"};
  }
  // A check ends after its report, so options that only matter in a played run are refused, not
  // quietly ignored. --content may stay, as it names the folder to check.
  if (options.check &&
      (options.autoplay || !options.inputScript.empty() || !options.screenshot.empty() ||
       options.watch || !options.levelName.empty() || options.overview)) {
    return {std::nullopt,
            "--check only loads the content; it plays nothing (leave out --autoplay, "
            "--input, --screenshot, --watch, --level and --overview)"};
  }
  if (levelsGiven && !options.autoplay) {
    return {std::nullopt, "--levels needs --autoplay (without it nobody plays the levels)"};
  }
  if (options.autoplay && !options.inputScript.empty()) {
    return {std::nullopt, "--input and --autoplay both press the buttons; choose one"};
  }
  // Both paths are empty in a plain run and so compare equal; the first test lets that case
  // through.
  if (!options.recordFile.empty() && options.recordFile == options.inputScript) {
    return {std::nullopt,
            "--record would write over the --input script it plays; name another file"};
  }
  return {options, {}};
}

}  // namespace App
