// The level file writer: what it writes is what the reader reads, member for
// member, and the shipped levels are exactly what it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "content/levels/LevelFileWriter.hpp"
#include "content/levels/LevelListFile.hpp"
#include "platform/core/Log.hpp"

using Content::ContentReader;
using Content::ContentReport;
using Content::LevelFile;
using Content::LevelFileWriter;

namespace {

// The level's name comes from the argument here, not from the text, so whatever is read back is
// called "Test". Problems are added to the caller's report.
std::optional<LevelFile> Read(const std::string& text, ContentReport& report) {
  ContentReader reader("levels/Test.json", report);
  return LevelFile::Parse("Test", text, reader);
}

// A level that uses every member, with numbers that are awkward to print.
LevelFile Everything() {
  LevelFile level;
  level.name = "Test";
  // Quotes and a backslash must be escaped in JSON, and the other letters are outside ASCII; all
  // must come back unchanged.
  level.templateName = "_Level \"7\" \\ ünïcode";
  level.changeSolidColor = true;
  // A third has no short decimal form, so the writer must print enough digits for the reader to
  // arrive at the same float.
  level.cameraSolidColor = {0.1f, 1.0f / 3.0f, 0.95f, 0.5f};
  level.changeSkyboxMaterial = true;
  level.skyboxMaterial = "Sky/Evening";
  level.changeLightningSkyboxMaterial = false;
  level.lightningSkyboxMaterial = "Sky/Storm";  // kept even with the switch off
  level.useFog = true;
  level.fogSettings.fogMode = Platform::FogMode::ExponentialSquared;
  level.fogSettings.fogColor = {0.2f, 0.3f, 0.4f, 1};
  level.fogSettings.fogDensity = 0.0035f;
  level.fogSettings.fogStartDistance = 12.5f;
  level.fogSettings.fogEndDistance = 1234.5678f;
  level.IsTutorialLevel = true;
  level.IsDarkLevel = true;
  // Must match the two buildings added below; the reader reports a different count and replaces
  // it, and the checked write would then refuse this level.
  level.BuildingCount = 2;
  auto& city = level.city;
  city.groundSize = {64.25f, 1e4f};
  city.wallHeight = 2.75f;
  city.wallThickness = 0.5f;
  city.tornadoStart = {-3.125f, 0, -30.1f};
  city.sellArea = {{10, 0, -27}, {6, 4.5f}};
  city.converterPosition = {15, 0.25f, -27};
  city.converterRotationY = -90;
  city.upgradeArea = Content::CityLayout::Area{{-10, 0, -27}, {5, 5}};
  Content::CityLayout::Building a;
  a.position = {-8.25f, 0, -16.75f};
  a.size = {4, 6.5f, 3.75f};
  // The lowest power the reader accepts; -1 is refused in a case below.
  a.power = 0;
  // 1 and 12 are the ends of the range the reader allows for pieces.
  a.pieces = {1, 12, 3};
  a.type = "XXLarge";
  Content::CityLayout::Building b;  // no type
  b.position = {8, 0, 16};
  b.power = 110;
  city.buildings = {a, b};
  return level;
}

// Compares floats with exact equality, not within a tolerance, since a level must survive writing
// and reading without drift. The name is left out because Read sets it: the bare level below is
// "Bare" before and "Test" after. A member added to LevelFile needs a line here, or its loss goes
// unnoticed.
void ExpectSame(const LevelFile& a, const LevelFile& b) {
  EXPECT_EQ(a.templateName, b.templateName);
  EXPECT_EQ(a.changeSolidColor, b.changeSolidColor);
  EXPECT_EQ(a.cameraSolidColor.ToVector4(), b.cameraSolidColor.ToVector4());
  EXPECT_EQ(a.changeSkyboxMaterial, b.changeSkyboxMaterial);
  EXPECT_EQ(a.skyboxMaterial, b.skyboxMaterial);
  EXPECT_EQ(a.changeLightningSkyboxMaterial, b.changeLightningSkyboxMaterial);
  EXPECT_EQ(a.lightningSkyboxMaterial, b.lightningSkyboxMaterial);
  EXPECT_EQ(a.useFog, b.useFog);
  EXPECT_EQ(a.fogSettings.fogMode, b.fogSettings.fogMode);
  EXPECT_EQ(a.fogSettings.fogColor.ToVector4(), b.fogSettings.fogColor.ToVector4());
  EXPECT_EQ(a.fogSettings.fogDensity, b.fogSettings.fogDensity);
  EXPECT_EQ(a.fogSettings.fogStartDistance, b.fogSettings.fogStartDistance);
  EXPECT_EQ(a.fogSettings.fogEndDistance, b.fogSettings.fogEndDistance);
  EXPECT_EQ(a.IsTutorialLevel, b.IsTutorialLevel);
  EXPECT_EQ(a.IsDarkLevel, b.IsDarkLevel);
  EXPECT_EQ(a.BuildingCount, b.BuildingCount);
  EXPECT_EQ(a.city.groundSize, b.city.groundSize);
  EXPECT_EQ(a.city.wallHeight, b.city.wallHeight);
  EXPECT_EQ(a.city.wallThickness, b.city.wallThickness);
  EXPECT_EQ(a.city.tornadoStart, b.city.tornadoStart);
  EXPECT_EQ(a.city.sellArea.position, b.city.sellArea.position);
  EXPECT_EQ(a.city.sellArea.size, b.city.sellArea.size);
  EXPECT_EQ(a.city.converterPosition, b.city.converterPosition);
  EXPECT_EQ(a.city.converterRotationY, b.city.converterRotationY);
  // Stops the helper when only one side has the area, since the lines below dereference both.
  ASSERT_EQ(a.city.upgradeArea.has_value(), b.city.upgradeArea.has_value());
  if (a.city.upgradeArea) {
    EXPECT_EQ(a.city.upgradeArea->position, b.city.upgradeArea->position);
    EXPECT_EQ(a.city.upgradeArea->size, b.city.upgradeArea->size);
  }
  // Must stop on a mismatch: the loop indexes both lists by the length of the first.
  ASSERT_EQ(a.city.buildings.size(), b.city.buildings.size());
  for (size_t i = 0; i < a.city.buildings.size(); ++i) {
    const auto& x = a.city.buildings[i];
    const auto& y = b.city.buildings[i];
    EXPECT_EQ(x.position, y.position) << i;
    EXPECT_EQ(x.size, y.size) << i;
    EXPECT_EQ(x.power, y.power) << i;
    EXPECT_EQ(x.pieces, y.pieces) << i;
    EXPECT_EQ(x.type, y.type) << i;
  }
}

}  // namespace

TEST(LevelFileWriterTest, EveryMemberReadsBackExactly) {
  Platform::CapturingLogSink log;
  const LevelFile level = Everything();
  ContentReport report;
  const auto read = Read(LevelFileWriter::Write(level), report);
  ASSERT_TRUE(read);
  // Warnings count as well: the reader must have nothing at all to say about text the writer
  // produced.
  for (const auto& p : report.problems()) ADD_FAILURE() << p.Text();
  ExpectSame(level, *read);

  // The checked write agrees, and a bare level (no optional members, no
  // buildings) survives as well.
  std::string problem;
  // When the reader agrees, the checked write returns the same text as the plain one and leaves
  // the problem empty.
  EXPECT_EQ(LevelFileWriter::WriteChecked(level, problem), LevelFileWriter::Write(level));
  EXPECT_EQ(problem, "");
  LevelFile bare;
  bare.name = "Bare";
  bare.templateName = "_Bare";
  bare.BuildingCount = 3;  // the count of a city without buildings is kept
  const std::string text = LevelFileWriter::WriteChecked(bare, problem);
  // An empty text is how the checked write signals refusal; the reason is then in the problem
  // string.
  ASSERT_NE(text, "") << problem;
  EXPECT_EQ(text.find("fogSettings"), std::string::npos);
  EXPECT_EQ(text.find("upgradeArea"), std::string::npos);
  // The search is case-sensitive, so keys such as changeSkyboxMaterial, with a capital S, would
  // not match it.
  EXPECT_EQ(text.find("skyboxMaterial"), std::string::npos);
  EXPECT_NE(text.find("\"buildings\": []"), std::string::npos);
  report = {};
  // Also shows that the reader keeps the count of 3 here, where for a city with buildings it would
  // replace it with the real number.
  ExpectSame(bare, *Read(text, report));
}

TEST(LevelFileWriterTest, TheCheckedWriteRefusesWhatTheReaderWouldChange) {
  Platform::CapturingLogSink log;
  struct Case {
    const char* what;
    void (*spoil)(LevelFile&);
    const char* problem;
  };
  // Each change leaves a level that can be held in memory but not read back as it is. The building
  // at x 1000 is within the reader's 10000 m coordinate limit, yet the ground reaches only 32.125
  // m from its centre. A NaN has no form in JSON, so the whole text fails to parse.
  const Case cases[] = {
      {"a count that is not the city's", [](LevelFile& l) { l.BuildingCount = 5; },
       "/levelActor/BuildingCount: says 5 but the city has 2 buildings"},
      {"a piece grid the reader refuses",
       [](LevelFile& l) {
         l.city.buildings[0].pieces = {13, 1, 1};
       },
       "/city/buildings/0/pieces/0: expected a whole number from 1 to 12"},
      {"a negative power", [](LevelFile& l) { l.city.buildings[1].power = -1; },
       "/city/buildings/1/power: expected a power of at least 0"},
      {"a building outside the ground", [](LevelFile& l) { l.city.buildings[1].position.x = 1000; },
       "lies outside the ground"},
      {"a position that is not a number",
       [](LevelFile& l) { l.city.tornadoStart.x = std::numeric_limits<float>::quiet_NaN(); },
       "text that is not JSON"},
      {"a fog mode the reader does not know",
       [](LevelFile& l) { l.fogSettings.fogMode = static_cast<Platform::FogMode>(7); },
       "/fogSettings/fogMode"},
  };
  for (const Case& c : cases) {
    // A fresh level each time, so that one case's damage cannot cause the next one's refusal.
    LevelFile level = Everything();
    c.spoil(level);
    std::string problem;
    // Both halves matter: no text may come back that could be saved by mistake, and the problem
    // must name the member at fault.
    EXPECT_EQ(LevelFileWriter::WriteChecked(level, problem), "") << c.what;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(ShippedContentTest, EveryShippedLevelIsWhatTheWriterWrites) {
  // Generated or hand-made, a shipped level file is in the writer's layout,
  // so a tool that reads, changes and writes a level shows a clean diff.
  Platform::CapturingLogSink log;
  ContentReport report;
  const auto lists = Content::LevelListFile::Load(report);
  for (const auto& list : {lists.tutorialLevels, lists.orderedLevels, lists.randomLevels}) {
    for (const auto& [name, path] : list) {
      bool exists = false;
      const auto level = LevelFile::Load(name, report, exists);
      ASSERT_TRUE(level) << name;
      // Opened as binary so that line endings are not translated: the comparison below is byte for
      // byte, and a file saved with other line endings should fail it.
      std::ifstream file(std::filesystem::path(CYCLONE_CONTENT_DIR) / LevelFile::FileName(name),
                         std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      // Any difference in spacing, member order or number format fails, and so does a value the
      // reader replaced with a default, because the writer then prints the default.
      EXPECT_EQ(LevelFileWriter::Write(*level), text.str()) << name;
    }
  }
  // Covers the level lists and every level loaded above, as they share one report.
  for (const auto& p : report.problems()) ADD_FAILURE() << p.Text();
}
