#pragma once
// InputReplay: the `--input FILE` run. The file is an input script
// ("cyclone-input 1", see platform/input/InputScript.hpp) whose taps and keys
// are played at the screen as a player's would be: the pointer dispatcher
// delivers them to the buttons under them, key B and N show and hide the
// hand, and the debug keys (DebugKeys) end a level being played.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/input/InputScript.hpp"

namespace Platform {
class World;
}

namespace App {

class InputReplay {
 public:
  // Larger files are refused: a script of a long session is a few hundred
  // kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

  // The script, or nullopt with `error` saying why the file cannot be used
  // (missing, not a file, too large, unreadable). Bad lines inside a
  // readable file are logged and skipped; the rest plays.
  static std::optional<Platform::InputScript> Read(const std::filesystem::path& path,
                                                   std::string& error);
  // Plays the script into the World's input from its first frame on, scaled
  // from the script's screen to the World's, and adds the debug keys.
  static void Attach(Platform::World& world, Platform::InputScript script, std::ostream* out);
  // Frames of `frameSeconds` a run needs to play the whole script, plus two
  // seconds for what its last event starts.
  static int FramesFor(const Platform::InputScript& script, float frameSeconds);
};

}  // namespace App
