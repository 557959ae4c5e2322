/*
 * Checks how the three level lists come out of JSON, first from text handed to Parse with a
 * ContentReader, then from a content folder through Load. Either way the caller gets usable lists,
 * at worst empty ones, and what went wrong is found in the ContentReport.
 */
#include <gtest/gtest.h>

#include "content/levels/LevelListFile.hpp"
#include "platform/core/Log.hpp"
#include "tests/base/TempContentFolder.hpp"

using Content::ContentReader;
using Content::ContentReport;
using Content::LevelListFile;

TEST(LevelListFileTest, ABrokenListIsEmptyAndTheOthersStay) {
  Platform::CapturingLogSink log;
  ContentReport report;
  ContentReader reader(std::string(LevelListFile::FileName), report);
  const LevelListFile lists = LevelListFile::Parse(
      R"({"tutorialLevels": ["T"], "orderedLevels": "A, B", "randomLevels": ["C", 4, "D"]})",
      reader);
  using Entry = LevelListFile::Entry;
  // An entry holds the name together with the JSON pointer it was read from, so that a later
  // complaint about the name can still point at its place.
  EXPECT_EQ(lists.tutorialLevels, (std::vector<Entry>{{"T", "/tutorialLevels/0"}}));
  EXPECT_TRUE(lists.orderedLevels.empty());
  // The entries keep their places in the file.
  EXPECT_EQ(lists.randomLevels,
            (std::vector<Entry>{{"C", "/randomLevels/0"}, {"D", "/randomLevels/2"}}));
  // The problems are compared by index, so their order counts: orderedLevels is reported before
  // randomLevels.
  ASSERT_EQ(report.ErrorCount(), 2);
  EXPECT_EQ(report.problems()[0].Text(),
            "levels/levelLists.json: /orderedLevels: expected an array, found string \"A, B\"; "
            "taken as empty");
  EXPECT_EQ(report.problems()[1].Text(),
            "levels/levelLists.json: /randomLevels/1: expected a level name (a string), found "
            "number 4; left out");
}

TEST(LevelListFileTest, AMissingFileMeansNoLevelsAndSaysWhereItLooked) {
  Platform::CapturingLogSink log;
  // Load takes no path, so this folder has to be set up first; it is left empty, which makes the
  // list file missing.
  TestSupport::TempContentFolder folder;
  ContentReport report;
  const LevelListFile lists = LevelListFile::Load(report);
  EXPECT_TRUE(lists.tutorialLevels.empty() && lists.orderedLevels.empty() &&
              lists.randomLevels.empty());
  EXPECT_TRUE(
      report.Mentions("levels/levelLists.json: file not found in " + folder.root().string()));
}
