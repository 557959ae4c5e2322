/*
 * Tries the path by opening it as a probe, then deletes a file that was not there before.
 */
#include "app/WritableCheck.hpp"

#include "platform/core/OutputFile.hpp"
#include "platform/core/PrintableText.hpp"

namespace App {

std::string CheckWritable(const std::filesystem::path& file, const char* what) {
  std::error_code ec;
  // Looked up before the open can create anything; symlink_status does not follow links, so even a
  // dangling link counts as existing.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  std::string error;
  Platform::OutputFile probe = Platform::OutputFile::Open(
      file, Platform::OutputFile::Mode::Probe, Platform::OutputFile::Links::Follow, error);
  if (!probe) {
    return std::string("cannot write the ") + what + " " + Platform::PrintableText(file.string()) +
           " (" + Platform::PrintableText(error, 600) + ")";
  }
  probe.Close();
  if (!existed) std::filesystem::remove(file, ec);
  return {};
}

}  // namespace App
