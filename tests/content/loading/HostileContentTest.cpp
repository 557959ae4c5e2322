// Content files as a level designer's typo or a hostile download would write
// them: whatever the text, reading reports problems and never takes the game
// down. Each hostile text is read as every kind of content file that shares
// the reader (a level, the level lists, the settings).
#include <gtest/gtest.h>

#include <string>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelListFile.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"

using Content::ContentReader;
using Content::ContentReport;

namespace {

enum class FileKind { Level, Lists, Settings };

const char* FileNameOf(FileKind kind) {
  switch (kind) {
    case FileKind::Level:
      return "levels/Test.json";
    case FileKind::Lists:
      return "levels/levelLists.json";
    case FileKind::Settings:
      return "settings/GameSettings.json";
  }
  return "";
}

// Reads `text` as a file of `kind`; the problems go to `report`.
void ReadAs(FileKind kind, const std::string& text, ContentReport& report) {
  ContentReader reader(FileNameOf(kind), report);
  switch (kind) {
    case FileKind::Level:
      Content::LevelFile::Parse("Test", text, reader);
      break;
    case FileKind::Lists:
      Content::LevelListFile::Parse(text, reader);
      break;
    case FileKind::Settings:
      Content::GameSettingsFile::Parse(text, reader);
      break;
  }
}

std::string FirstProblem(const ContentReport& report) {
  return report.problems().empty() ? std::string("nothing") : report.problems()[0].Text();
}

constexpr FileKind kAllKinds[] = {FileKind::Level, FileKind::Lists, FileKind::Settings};

}  // namespace

TEST(HostileContentTest, NumbersBeyondADoubleAreAProblemOfTheFileNotAnAbort) {
  const char* texts[] = {
      R"({"template": 1e400})",
      R"({"orderedLevels": [-1e400]})",
      R"({"PowerBase": 1e400, "TrailSpeed": 2})",
      R"({"city": {"buildings": [{"power": 1E+99999}]}})",
  };
  for (FileKind kind : kAllKinds) {
    for (const char* text : texts) {
      Platform::CapturingLogSink log;
      ContentReport report;
      ReadAs(kind, text, report);
      EXPECT_TRUE(report.Mentions(std::string(FileNameOf(kind)) +
                                  ": expected a JSON object, found text that is not JSON"))
          << text << " got " << FirstProblem(report);
      EXPECT_TRUE(report.Mentions("too large")) << text << " got " << FirstProblem(report);
    }
  }
}

TEST(HostileContentTest, DeepNestingIsRefusedAtTheParserAndNeverDescribedWhole) {
  // 100,000 levels: far beyond what a recursive dump survives.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string texts[] = {
      R"({"city": {"buildings": [{"position": [0, 0, 0], "size": [1, 1, 1], "power": 1, "pieces": )" +
          deep + "}]}}",
      R"({"orderedLevels": )" + deep + "}",
      R"({"TrailSpeed": )" + deep + "}",
      std::string(100000, '{'),
  };
  for (FileKind kind : kAllKinds) {
    for (const std::string& text : texts) {
      Platform::CapturingLogSink log;
      ContentReport report;
      ReadAs(kind, text, report);
      EXPECT_TRUE(report.Mentions(std::string(FileNameOf(kind)) +
                                  ": expected a JSON object, found text that is not JSON"))
          << FirstProblem(report);
    }
  }
}

TEST(HostileContentTest, ABadNestedValueIsQuotedShortly) {
  // Within the depth limit the value is read, and the report quotes a
  // bounded excerpt of it.
  const std::string nested = std::string(50, '[') + std::string(50, ']');
  Platform::CapturingLogSink log;
  ContentReport report;
  ReadAs(
      FileKind::Level,
      R"({"city": {"buildings": [{"position": [0, 0, 0], "size": [1, 1, 1], "power": 1, "pieces": [)" +
          nested + ", 1, 1]}]}}",
      report);
  EXPECT_TRUE(report.Mentions("/city/buildings/0/pieces/0: expected a whole number from 1 to 12"))
      << FirstProblem(report);
  for (const auto& p : report.problems()) EXPECT_LT(p.Text().size(), 300u) << p.Text();
}

// 20,000 buildings with the same three mistakes: the first few of each kind
// are listed, the rest counted in one line for the file, and the known
// member names are listed once.
TEST(HostileContentTest, RepeatedProblemsAreListedAFewTimesThenCounted) {
  std::string buildings;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    if (i) buildings += ",";
    buildings +=
        R"({"position": [0, 0, 0], "size": [1, 1], "power": "high", "pieces": [1, 1, 1], "colour)" +
        std::to_string(i) + R"(": 1})";
  }
  Platform::CapturingLogSink log;
  ContentReport report;
  ReadAs(FileKind::Level,
         R"({"template": "_T", "levelActor": {}, "city": {"buildings": [)" + buildings + "]}}",
         report);
  report.Finish();
  // Per building: a size error, a power warning (it takes the default and
  // the building plays) and one unknown member.
  EXPECT_EQ(report.ErrorCount(), n + 4) << "plus ground, tornadoStart, sellArea, converter";
  EXPECT_EQ(report.WarningCount(), 2 * n);
  size_t shown = 0;
  for (const auto& p : report.problems()) shown += p.Text().size() + 1;
  EXPECT_LT(report.problems().size(), 40u);
  EXPECT_LT(shown, 8000u);
  EXPECT_LT(log.entries.size(), 40u);
  EXPECT_TRUE(
      report.Mentions("levels/Test.json: 59985 more problems (19995 errors, 39990 "
                      "warnings) are not listed: only the first 5 of each kind are"))
      << report.problems().back().Text();
  EXPECT_TRUE(
      report.Mentions("/city/buildings/0/colour0: unknown member, ignored (expected one "
                      "of: position, size, power, pieces, type)"));
  EXPECT_TRUE(report.Mentions("/city/buildings/1/colour1: unknown member, ignored"));
  EXPECT_FALSE(report.Mentions("/city/buildings/1/colour1: unknown member, ignored ("));
  EXPECT_TRUE(report.Mentions("/city/buildings/4/power"));
  EXPECT_FALSE(report.Mentions("/city/buildings/5/power"));
}
