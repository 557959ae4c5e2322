#pragma once
// The persistent data folder: where the preference store, the analytics
// outbox and the framework's log files live.
//
// Resolution, first match wins:
//   1. the override (the app sets it from --data-dir);
//   2. $XDG_DATA_HOME/CycloneCity, when XDG_DATA_HOME is set to an absolute
//      path (the XDG rules say a relative one is to be ignored);
//   3. $HOME/.local/share/CycloneCity.
// Ensure() creates the folder on first use. Failures are results with a
// message naming the path and the reason; nothing here throws.
// Process-wide (an option of the process, not of one run); main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class DataFolder {
 public:
  static constexpr std::string_view GameName = "CycloneCity";

  struct Result {
    std::filesystem::path path;  // the folder (set even on failure, when known)
    std::string error;           // empty on success
    explicit operator bool() const { return error.empty(); }
  };

  static void SetOverride(std::filesystem::path folder);
  static void ClearOverride();

  // Where the folder is, without touching the disk.
  static Result Resolve();
  // Resolve(), then create the folder (and its parents) if missing.
  static Result Ensure();
};

}  // namespace Platform
