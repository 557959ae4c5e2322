/*
 * Turns a resource name into a file under one process-wide root and reads it whole. LoadText first
 * has the name's text checked by Refusal, then tries each extension in order under RootPath(). The
 * root is the only shared state, so moving it affects the loads that follow, not text already
 * returned.
 */
#include "platform/storage/Resources.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.hpp"

#ifndef CYCLONE_CONTENT_DIR
// A relative default like this one is resolved against the process's working directory.
#define CYCLONE_CONTENT_DIR "content/data"
#endif

namespace Platform {
namespace fs = std::filesystem;

namespace {

// Tried in this order; the first existing file wins.
constexpr const char* kExtensions[] = {".json", ".txt"};

fs::path& RootPath() {
  static fs::path root = CYCLONE_CONTENT_DIR;
  return root;
}

// Why the path may not be used, or "" when it stays inside the root.
std::string Refusal(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.front() == '/' || path.front() == '\\') return "absolute paths are not allowed";
  const fs::path relative(path);
  if (relative.has_root_name() || relative.has_root_directory()) {
    return "absolute paths are not allowed";
  }
  // Parts are compared whole, so "a..b" passes, while "levels/../x" is refused even though it
  // would end up inside the root.
  for (const fs::path& part : relative) {
    if (part == "..") return "\"..\" would leave the content folder";
  }
  return {};
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (std::string why = Refusal(path); !why.empty()) {
    Debug::LogError("Resource \"" + std::string(path) + "\" refused: " + why +
                    ". Give a path relative to the content folder, without extension.");
    return std::nullopt;
  }
  for (const char* extension : kExtensions) {
    fs::path file = RootPath() / fs::path(path);
    // Appends and never replaces, so "map.v2" becomes "map.v2.json".
    file += extension;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A file that exists but does not open ends the search: falling through to ".txt" would hide
    // the broken ".json".
    if (!in.is_open() || in.bad()) {
      Debug::LogError("Resource file \"" + file.string() + "\" exists but could not be read.");
      return std::nullopt;
    }
    return text;
  }
  return std::nullopt;
}

const fs::path& Resources::Root() {
  return RootPath();
}

void Resources::SetRoot(fs::path root) {
  RootPath() = std::move(root);
}

void Resources::ResetRoot() {
  RootPath() = CYCLONE_CONTENT_DIR;
}

}  // namespace Platform
