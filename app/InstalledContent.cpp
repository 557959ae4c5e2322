/*
 * Resolves the running executable's real path, derives the installed data folder from it and makes
 * that folder the resource root only when it exists.
 */
#include "app/InstalledContent.hpp"

#include "platform/storage/Resources.hpp"

namespace App {

std::filesystem::path InstalledContent::BesideProgram(const std::filesystem::path& program) {
  std::error_code ec;
  // Two parents up from /usr/bin/cyclone is /usr, giving /usr/share/cyclone-city/data.
  const std::filesystem::path data =
      program.parent_path().parent_path() / "share" / "cyclone-city" / "data";
  return std::filesystem::is_directory(data, ec) ? data : std::filesystem::path();
}

void InstalledContent::Use() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  if (const std::filesystem::path data = BesideProgram(program); !data.empty())
    Platform::Resources::SetRoot(data);
}

}  // namespace App
