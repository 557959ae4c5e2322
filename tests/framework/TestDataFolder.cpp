// Keeps the framework tests' files (the Markdown log of builds with logging
// on) in a temporary data folder instead of the player's.
#include <gtest/gtest.h>

#include <optional>

#include "platform/storage/DataFolder.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

class TestDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_.emplace("cyclone-framework-tests");
    Platform::DataFolder::SetOverride(folder_->path());
  }
  void TearDown() override {
    Platform::DataFolder::ClearOverride();
    folder_.reset();
  }

 private:
  std::optional<TestSupport::TempFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
