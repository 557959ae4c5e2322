// Text resources by path without extension, from a content folder of our own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Resources.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Each test gets its own content tree on disk, and SetUp points the static Resources root at it
// before the test body runs.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // base_/secret.json lies outside the root and must stay unreadable.
    Write(base_ / "secret.json", "secret");
    Write(Root() / "GameBase" / "gameBaseConfig.json", R"({"TargetFrameRate":60})");
    Write(Root() / "Levels" / "order.txt", "one\ntwo\n");
    // The two files differ in content, so the text returned for "Both" shows which extension won.
    Write(Root() / "Both.json", "json");
    Write(Root() / "Both.txt", "txt");
    Write(Root() / "Empty.json", "");
    fs::create_directories(Root() / "Folder.json");
    Resources::SetRoot(Root());
  }
  // The root is static state that outlives the fixture; left set, it would still name this test's
  // folder in later tests.
  void TearDown() override { Resources::ResetRoot(); }
  fs::path Root() const { return base_ / "data"; }
  static void Write(const fs::path& file, const std::string& text) {
    // An ofstream creates the file but not its missing parent folders.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  TestSupport::TempFolder temp_{"cyclone-res"};
  // Initialized from temp_, so it must stay declared after it.
  const fs::path& base_ = temp_.path();
  CapturingLogSink log;
};

TEST_F(ResourcesTest, FindsJsonThenTxt) {
  EXPECT_EQ(Resources::LoadText("GameBase/gameBaseConfig"), R"({"TargetFrameRate":60})");
  EXPECT_EQ(Resources::LoadText("Levels/order"), "one\ntwo\n");
  EXPECT_EQ(Resources::LoadText("Both"), "json");
  // An empty file yields an engaged optional holding "", which differs from nullopt.
  EXPECT_EQ(Resources::LoadText("./Empty"), "");
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(ResourcesTest, MissingResourceIsNulloptWithoutLog) {
  EXPECT_EQ(Resources::LoadText("GameBase/missing"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("GameBase/gameBaseConfig.json"), std::nullopt);
  EXPECT_EQ(Resources::LoadText("Folder"), std::nullopt) << "a directory is not a resource";
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
  // No extension, as LoadText expects: "GameBase/../../secret" climbs from data/GameBase to base_,
  // where secret.json does exist.
  const std::string secret = (base_ / "secret").string();
  for (const std::string& path :
       {std::string("../secret"), std::string("GameBase/../../secret"), secret, std::string("")}) {
    log.Clear();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    // A missing resource also gives nullopt, but silently; the logged error tells a refusal apart.
    EXPECT_EQ(log.Count(LogType::Error, "refused"), 1) << path;
  }
}

}  // namespace
