/*
 * Creates a uniquely named temporary folder and sets path_ only once it exists, so an empty path_
 * tells the destructor there is nothing to remove.
 */
#include "app/ThrowAwayFolder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace App {

ThrowAwayFolder::~ThrowAwayFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

bool ThrowAwayFolder::Make(std::string& error) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "no temporary directory (" + ec.message() + ")";
    return false;
  }
  std::string pattern = (temp / "cyclone-designer-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
  if (!::mkdtemp(pattern.data())) {
    error = "cannot make a folder in " + temp.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = pattern;
  return true;
}

}  // namespace App
