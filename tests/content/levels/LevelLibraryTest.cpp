// The shipped levels as assets: shared between lists, with templates that
// build the level actor the file describes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/levels/LevelLibrary.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "tests/base/TempContentFolder.hpp"

using Content::ContentReport;
using Content::LevelLibrary;

TEST(LevelLibraryTest, ALevelListedTwiceIsOneAsset) {
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("levels/Downtown.json");
  folder.CopyShipped("levels/Harbor.json");
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [], "orderedLevels": ["Downtown", "Harbor"],
                   "randomLevels": ["Downtown", "Harbor", "Downtown"]})");
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  // In two lists a level is one asset; again in the same list it is
  // reported and played once.
  ASSERT_EQ(report.problems().size(), 1u);
  EXPECT_TRUE(report.Mentions(
      "levels/levelLists.json: /randomLevels/2: names level \"Downtown\" again (first at "
      "/randomLevels/0); left out: a list plays each level once"))
      << report.problems()[0].Text();
  ASSERT_EQ(library.orderedLevels.size(), 2u);
  ASSERT_EQ(library.randomLevels.size(), 2u);
  EXPECT_EQ(library.orderedLevels[0], library.randomLevels[0]);
  EXPECT_EQ(library.orderedLevels[0]->name(), "Downtown");
  EXPECT_EQ(library.LevelCount(), 2u);
}

// A tutorial named 10,000 times (it would reset the bought upgrades at every
// one of them): played once, and the repeats are counted, not listed.
TEST(LevelLibraryTest, ALevelRepeatedInItsListIsPlayedOnce) {
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("levels/Tutorial.json");
  folder.CopyShipped("levels/Downtown.json");
  std::string tutorials;
  for (int i = 0; i < 10000; ++i) tutorials += std::string(i ? ", " : "") + "\"Tutorial\"";
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [)" + tutorials +
                   R"(], "orderedLevels": ["Downtown"], "randomLevels": []})");
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  report.Finish();
  ASSERT_EQ(library.tutorialLevels.size(), 1u);
  EXPECT_EQ(library.tutorialLevels[0]->name(), "Tutorial");
  EXPECT_EQ(report.WarningCount(), 9999);
  EXPECT_LT(report.problems().size(), 10u);
  EXPECT_TRUE(report.Mentions("/tutorialLevels/1: names level \"Tutorial\" again"));
}

// Member names are outside text: a terminal escape in one is shown escaped
// in the report and the log.
TEST(LevelLibraryTest, ControlCharactersInQuotedNamesAreEscaped) {
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("levels/Downtown.json");
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [], "orderedLevels": ["Downtown"], "randomLevels": [],
                   "\u001b[2J\u001b[31mred": 1})");
  ContentReport report;
  LevelLibrary::Load(report);
  EXPECT_TRUE(report.Mentions("/\\x1b[2J\\x1b[31mred: unknown member"))
      << (report.problems().empty() ? "" : report.problems()[0].Text());
  for (const auto& p : report.problems()) {
    EXPECT_EQ(p.Text().find('\x1b'), std::string::npos) << p.Text();
  }
  for (const auto& e : log.entries) {
    EXPECT_EQ(e.message.find('\x1b'), std::string::npos) << e.message;
  }
}

TEST(LevelLibraryTest, TheTemplateBuildsTheLevelActorOfTheFile) {
  Platform::CapturingLogSink log;
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  Platform::World world;
  for (const auto& level : library.randomLevels) {
    const Content::LevelFile* file = library.File(level->name());
    ASSERT_TRUE(file);
    EXPECT_EQ(level->prefab_Level.name(), file->templateName);
    EXPECT_EQ(level->useFog, file->useFog);
    Platform::GameObject& root = world.Spawn(level->prefab_Level);
    auto* actor = root.Get<Game::Actors::GameLevelActor>();
    ASSERT_TRUE(actor) << level->name();
    EXPECT_EQ(actor->BuildingCount, file->BuildingCount);
    EXPECT_EQ(actor->IsDarkLevel, file->IsDarkLevel);
    EXPECT_EQ(actor->IsTutorialLevel, file->IsTutorialLevel);
    EXPECT_EQ(root.name(), file->templateName + "(Clone)");
  }
}

namespace {

std::string ShippedText(const std::string& relativePath) {
  std::ifstream in(std::filesystem::path(CYCLONE_CONTENT_DIR) / relativePath);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A listed name is a file name inside the levels folder: control characters
// (a NUL would cut the name the file system sees) and names that would leave
// the folder are refused where they are listed, and no file is opened for
// them. "levels/Down" exists without extension: the NUL name would open it.
TEST(LevelLibraryTest, NamesWithControlCharactersOrThatLeaveTheFolderAreRefused) {
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  const std::string level = ShippedText("levels/Downtown.json");
  folder.Write("levels/Down.json", level);
  folder.Write("levels/Down", level);
  folder.Write("outside.json", level);
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [], "orderedLevels": ["Down", "Down\u0000town", "Down\ttown",
                   "Down\n", "../outside"], "randomLevels": ["/etc/passwd", "", "Down\u007f"]})");
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  EXPECT_EQ(library.LevelCount(), 1u);
  ASSERT_EQ(library.orderedLevels.size(), 1u);
  EXPECT_EQ(library.orderedLevels[0]->name(), "Down");
  const char* expected[] = {
      R"(/orderedLevels/1: expected a level name without control characters, found string "Down\u0000town"; left out)",
      R"(/orderedLevels/2: expected a level name without control characters, found string "Down\u0009town"; left out)",
      R"(/orderedLevels/3: expected a level name without control characters, found string "Down\u000a"; left out)",
      R"(/orderedLevels/4: expected a level name inside the levels folder (no ".." part), found string "../outside"; left out)",
      R"(/randomLevels/0: expected a level name inside the levels folder (not an absolute path), found string "/etc/passwd"; left out)",
      R"(/randomLevels/1: expected a level name, found string ""; left out)",
      R"(/randomLevels/2: expected a level name without control characters, found string "Down\u007f"; left out)",
  };
  for (const char* text : expected) {
    EXPECT_TRUE(report.Mentions(text)) << text;
  }
  EXPECT_EQ(report.ErrorCount(), static_cast<int>(std::size(expected)));
  // Nothing reached the log with a raw control character in it.
  for (const auto& entry : log.entries) {
    for (char c : entry.message)
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << entry.message;
  }
}

// After the tutorial the game plays ordered, then random levels: lists that
// leave both without a usable level fail the content check with the fix.
TEST(LevelLibraryTest, ListsWithoutAnOrderedOrRandomLevelAreAnError) {
  const char* lists[] = {
      R"({"tutorialLevels": ["Down"], "orderedLevels": [], "randomLevels": []})",
      R"({"tutorialLevels": [], "orderedLevels": ["Missing"], "randomLevels": [3]})",
      R"({"tutorialLevels": ["Down"]})",
  };
  for (const char* text : lists) {
    Platform::CapturingLogSink log;
    TestSupport::TempContentFolder folder;
    folder.Write("levels/Down.json", ShippedText("levels/Downtown.json"));
    folder.Write("levels/levelLists.json", text);
    ContentReport report;
    const LevelLibrary library = LevelLibrary::Load(report);
    EXPECT_TRUE(report.Mentions(
        "levels/levelLists.json: no ordered and no random level can be played, so the game has "
        "nothing to play after the tutorial; name at least one level with a usable file in "
        "\"orderedLevels\" or \"randomLevels\""))
        << text;
  }
  // One usable random level is enough.
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  folder.Write("levels/Down.json", ShippedText("levels/Downtown.json"));
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [], "orderedLevels": [], "randomLevels": ["Down"]})");
  ContentReport report;
  LevelLibrary::Load(report);
  EXPECT_EQ(report.ErrorCount(), 0) << report.problems()[0].Text();
}
