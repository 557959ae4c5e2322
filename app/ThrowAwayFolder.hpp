#pragma once
// A data folder for one run that nobody keeps: made fresh in the temporary
// directory and removed with everything in it when the object goes. A
// designer's run (--level, --content) plays on it, so the player's own
// progress is never read or changed.
#include <filesystem>
#include <string>

namespace App {

class ThrowAwayFolder {
 public:
  ThrowAwayFolder() = default;
  ~ThrowAwayFolder();
  ThrowAwayFolder(const ThrowAwayFolder&) = delete;
  ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;

  // Makes the folder; false, with the reason, when the temporary directory
  // cannot hold one.
  bool Make(std::string& error);
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace App
