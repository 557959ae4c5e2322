#pragma once
// A content folder of the test's own, made fresh in the temporary directory
// and used as the resource root while the object lives.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/Resources.hpp"

namespace TestSupport {

class TempContentFolder {
 public:
  TempContentFolder() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("cyclone-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Platform::Resources::SetRoot(root_);
  }
  ~TempContentFolder() {
    Platform::Resources::ResetRoot();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempContentFolder(const TempContentFolder&) = delete;
  TempContentFolder& operator=(const TempContentFolder&) = delete;

  // Writes `text` to root / relativePath, making folders as needed.
  void Write(const std::string& relativePath, const std::string& text) const {
    const auto file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  // Copies a shipped content file into this folder.
  void CopyShipped(const std::string& relativePath) const {
    const auto to = root_ / relativePath;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(CYCLONE_CONTENT_DIR) / relativePath, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace TestSupport
