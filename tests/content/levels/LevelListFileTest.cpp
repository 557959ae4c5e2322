#include <gtest/gtest.h>

#include "content/levels/LevelListFile.hpp"
#include "platform/core/Log.hpp"
#include "tests/content/TempContentFolder.hpp"

using Content::ContentReader;
using Content::ContentReport;
using Content::LevelListFile;

TEST(LevelListFileTest, ABrokenListIsEmptyAndTheOthersStay) {
  Platform::CapturingLogSink log;
  ContentReport report;
  ContentReader reader(std::string(LevelListFile::FileName), report);
  const LevelListFile lists = LevelListFile::Parse(
      R"({"tutorialLevels": ["T"], "orderedLevels": "A, B", "randomLevels": ["C", "D"]})", reader);
  EXPECT_EQ(lists.tutorialLevels, std::vector<std::string>{"T"});
  EXPECT_TRUE(lists.orderedLevels.empty());
  EXPECT_EQ(lists.randomLevels, (std::vector<std::string>{"C", "D"}));
  ASSERT_EQ(report.ErrorCount(), 1);
  EXPECT_EQ(report.problems()[0].Text(),
            "levels/levelLists.json: /orderedLevels: expected an array of strings, found string "
            "\"A, B\"; taken as empty");
}

TEST(LevelListFileTest, AMissingFileMeansNoLevelsAndSaysWhereItLooked) {
  Platform::CapturingLogSink log;
  ContentTest::TempContentFolder folder;
  ContentReport report;
  const LevelListFile lists = LevelListFile::Load(report);
  EXPECT_TRUE(lists.tutorialLevels.empty() && lists.orderedLevels.empty() &&
              lists.randomLevels.empty());
  EXPECT_TRUE(report.Mentions("levels/levelLists.json: file not found in " +
                              folder.root().string()));
}
