#pragma once
// A content folder of the test's own, made fresh in the temporary directory
// and used as the resource root while the object lives.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/Resources.hpp"
#include "tests/support/TempFolder.hpp"

namespace TestSupport {

class TempContentFolder {
 public:
  TempContentFolder() : folder_("cyclone-content"), root_(folder_.path()) {
    Platform::Resources::SetRoot(root_);
  }
  ~TempContentFolder() { Platform::Resources::ResetRoot(); }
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
  TempFolder folder_;  // removed with everything in it after the root is reset
  std::filesystem::path root_;
};

}  // namespace TestSupport
