// Where the persistent data folder is, from --data-dir and the environment,
// and what happens when it cannot be created.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/storage/DataFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Restores an environment variable on destruction.
class SavedEnv {
 public:
  // Copies the value, because the pointer from getenv may not survive a later setenv. An empty
  // optional means the variable was unset, which is kept apart from set but empty.
  explicit SavedEnv(const char* name) : name_(name) {
    if (const char* v = getenv(name)) value_ = v;
  }
  ~SavedEnv() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // The pointer is kept, not the text, so the name must outlive this object; the fixture passes
  // literals.
  const char* name_;
  std::optional<std::string> value_;
};

// A null value removes the variable, while an empty string sets it to empty. The cases below need
// both.
void SetOrUnset(const char* name, const char* value) {
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer rather than a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "cyclone-data-XXXXXX").string();
    temp_ = mkdtemp(pattern.data());
    DataFolder::ClearOverride();
  }
  void TearDown() override {
    // The override is shared by the process and would otherwise leak into later tests.
    DataFolder::ClearOverride();
    fs::remove_all(temp_);
  }
  // Both variables are saved when the fixture is constructed, before a test changes them, and
  // restored after TearDown.
  SavedEnv xdg_{"XDG_DATA_HOME"};
  SavedEnv home_{"HOME"};
  fs::path temp_;
};

// One row of the table: what is set and the path that must follow. A null override, xdg or home
// means not set.
struct ResolveCase {
  const char* name;
  const char* overrideDir;
  const char* xdg;
  const char* home;
  const char* expected;  // nullptr: an error
  // Lets GoogleTest print the name of a case instead of its bytes.
  friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
};

// Ordered by precedence. The XDG folder gets CycloneCity appended, while an override is used
// exactly as given.
const ResolveCase kResolveCases[] = {
    {"OverrideWins", "/games/cc", "/xdg", "/home/p", "/games/cc"},
    {"XdgDataHome", nullptr, "/xdg", "/home/p", "/xdg/CycloneCity"},
    {"RelativeXdgIgnored", nullptr, "xdg", "/home/p", "/home/p/.local/share/CycloneCity"},
    {"EmptyXdgIgnored", nullptr, "", "/home/p", "/home/p/.local/share/CycloneCity"},
    {"HomeOnly", nullptr, nullptr, "/home/p", "/home/p/.local/share/CycloneCity"},
    {"Nothing", nullptr, nullptr, nullptr, nullptr},
};

class DataFolderResolveTest : public DataFolderTest,
                              public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(DataFolderResolveTest, FollowsOverrideThenXdgThenHome) {
  const ResolveCase& c = GetParam();
  // Null rows rely on SetUp having cleared any override.
  if (c.overrideDir) DataFolder::SetOverride(c.overrideDir);
  SetOrUnset("XDG_DATA_HOME", c.xdg);
  SetOrUnset("HOME", c.home);
  DataFolder::Result result = DataFolder::Resolve();
  if (c.expected) {
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(result.path, fs::path(c.expected));
  } else {
    EXPECT_FALSE(result);
    // With nowhere to go, the error must at least mention the option that sets the folder by hand.
    EXPECT_NE(result.error.find("--data-dir"), std::string::npos) << result.error;
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DataFolderResolveTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataFolderTest, EnsureCreatesTheFolderOnFirstUse) {
  // Neither deep nor share exists yet, so Ensure has to create the parents as well.
  setenv("XDG_DATA_HOME", (temp_ / "deep" / "share").c_str(), 1);
  DataFolder::Result first = DataFolder::Ensure();
  ASSERT_TRUE(first) << first.error;
  EXPECT_EQ(first.path, temp_ / "deep" / "share" / "CycloneCity");
  EXPECT_TRUE(fs::is_directory(first.path));
  EXPECT_TRUE(DataFolder::Ensure()) << "an existing folder is fine";
}

TEST_F(DataFolderTest, UncreatableFolderIsAnErrorNamingPathAndReason) {
  std::ofstream(temp_ / "file") << "x";
  // Two ways to fail: the path itself is a regular file, or one of its parents is.
  for (const fs::path& folder : {temp_ / "file", temp_ / "file" / "sub"}) {
    DataFolder::SetOverride(folder);
    DataFolder::Result result = DataFolder::Ensure();
    EXPECT_FALSE(result) << folder;
    // The folder as given must be in the message, so that the user can see which path failed.
    EXPECT_NE(result.error.find(folder.string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("directory"), std::string::npos) << result.error;
  }
}

}  // namespace
