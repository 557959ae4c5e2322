#pragma once
// Text resources shipped with the game (settings, level lists, the
// "GameBase/gameBaseConfig" record), read by path without extension from the
// content folder.
//
// LoadText("GameBase/gameBaseConfig") looks for "<root>/GameBase/gameBaseConfig.json",
// then ".txt". The root is the build's content folder (CYCLONE_CONTENT_DIR)
// unless SetRoot moved it (an installed game, a test's own folder). Paths are
// relative with '/' separators; one that could leave the root (an absolute
// path, a ".." part) is refused and logged. The check is on the path's text:
// links inside the content folder are the content authors' business.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Resources {
 public:
  // The file's whole text, or nullopt when no such resource exists (the
  // caller decides whether that deserves a log line) or it is refused.
  static std::optional<std::string> LoadText(std::string_view path);

  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);
  // Back to the build's content folder.
  static void ResetRoot();
};

}  // namespace Platform
