// Keeps the framework tests' files (the Markdown log of builds with logging
// on) in a temporary data folder instead of the player's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/storage/DataFolder.hpp"

namespace {

class TestDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("cyclone-framework-tests-" + std::to_string(::getpid()));
    Platform::DataFolder::SetOverride(folder_);
  }
  void TearDown() override {
    Platform::DataFolder::ClearOverride();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
