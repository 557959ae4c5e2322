/*
 * Picks the data folder from an override or the environment, and creates it only when Ensure() is
 * called. Nothing is cached but the override, so Resolve() reads the environment afresh when none
 * is set.
 */
#include "platform/storage/DataFolder.hpp"

#include <cstdlib>
#include <system_error>

namespace Platform {
namespace fs = std::filesystem;

namespace {

// An empty path means no override, so setting one equals clearing it.
fs::path& Override() {
  static fs::path folder;
  return folder;
}

// The variable's value when it is set to an absolute path, else empty.
fs::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

}  // namespace

void DataFolder::SetOverride(fs::path folder) {
  Override() = std::move(folder);
}

void DataFolder::ClearOverride() {
  Override().clear();
}

DataFolder::Result DataFolder::Resolve() {
  // Taken as given, even if relative, unlike the two variables.
  if (!Override().empty()) return {Override(), {}};
  if (fs::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME"); !xdg.empty()) {
    return {xdg / GameName, {}};
  }
  if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty()) {
    return {home / ".local" / "share" / GameName, {}};
  }
  return {{},
          "No data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path. "
          "Pass --data-dir <folder>."};
}

DataFolder::Result DataFolder::Ensure() {
  Result result = Resolve();
  if (!result) return result;
  std::error_code ec;
  fs::create_directories(result.path, ec);
  // is_directory() can return false without setting ec, so an error is supplied here; otherwise
  // the result would count as success.
  if (!ec && !fs::is_directory(result.path, ec)) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    result.error = "Cannot create the data folder \"" + result.path.string() +
                   "\": " + ec.message() + ". Pass --data-dir <folder> to use another one.";
  }
  return result;
}

}  // namespace Platform
