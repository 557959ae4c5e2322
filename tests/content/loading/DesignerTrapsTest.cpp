// The traps a level designer falls into without a word from the game, each
// now a warning that says what happens and the fix; and syntax errors that
// name the character likely missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/GameContent.hpp"
#include "content/loading/ContentReader.hpp"
#include "content/loading/ContentReport.hpp"
#include "platform/core/Log.hpp"
#include "tests/base/TempContentFolder.hpp"

namespace {

// Reads from the shipped content directory and not from a test's temporary folder, so it gives the
// real text even while such a folder is in use.
std::string Shipped(const std::string& relative) {
  std::ifstream in(std::filesystem::path(CYCLONE_CONTENT_DIR) / relative);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes only the first occurrence. If the text to replace is gone, because a shipped file was
// reworded, the test fails here instead of going on unnoticed with an unchanged level.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Joins all problems, one per line, for the failure messages, so a failed expectation shows what
// was reported instead.
std::string All(const Content::ContentReport& report) {
  std::string text;
  for (const auto& p : report.problems()) text += p.Text() + "\n";
  return text;
}

}  // namespace

// Each case makes one mistake in an otherwise shipped level, loads the whole game content from a
// temporary folder and looks for the one warning. The level must stay in its list, since a trap is
// pointed out but does not cost the designer the level.
TEST(DesignerTrapsTest, EachTrapIsAWarningAndTheLevelStillLoads) {
  const std::string harbor = Shipped("levels/Harbor.json");
  const std::string tutorial = Shipped("levels/Tutorial.json");
  struct Case {
    const char* what;
    std::string mine;   // levels/Mine.json
    std::string other;  // levels/Other.json, or empty
    // Part of the expected message is enough, so some cases leave out the file name or the
    // pointer.
    const char* says;
  };
  // Where an array is replaced, only its opening is matched; the added "x_" member takes over the
  // old elements, so the text remains valid JSON. The colour case expects each component divided
  // by 255, so 128 becomes 0.501961, and in the last case /position/1 is the height, set to 4.
  const Case cases[] = {
      {"a copy of the tutorial keeps its template", tutorial, "",
       "levels/Mine.json: /template: \"_Level 1\" is the first lesson's template: building it "
       "resets the player's bought upgrades"},
      {"two levels of one template name", harbor, harbor,
       "levels/Other.json: /template: the template name \"_Level 3\" is also the template of "
       "levels/Mine.json; keep template names unique"},
      {"a type that is no size class",
       Replaced(harbor, "\"type\": \"XSmall\"", "\"type\": \"Huge\""), "",
       "\"Huge\" is not a size class (XSmall, Small, Medium, Large, XLarge, XXLarge); the type is "
       "a label only"},
      {"a colour written 0-255",
       Replaced(harbor, "\"cameraSolidColor\": [",
                "\"cameraSolidColor\": [255, 128, 0], \"x_\": ["),
       "",
       "/cameraSolidColor: colour components run from 0 to 1, but this one has 255, as if "
       "written 0-255; using [1, 0.501961, 0, 1] (each divided by 255)"},
      {"a sky box by name",
       Replaced(harbor, "\"useFog\"",
                "\"changeSkyboxMaterial\": true, \"skyboxMaterial\": \"Sunset\", \"useFog\""),
       "",
       "/skyboxMaterial: no sky box is named \"Sunset\": the game draws every named sky box "
       "as a plain white sky"},
      {"a building off the ground",
       Replaced(harbor, "\"buildings\": [\n      {\"position\": [",
                "\"buildings\": [\n      {\"position\": [0, 4, 0], \"x_\": ["),
       "", "/position/1: the building's foot is at y = 4, floating above the ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSupport::TempContentFolder folder;
    folder.CopyShipped("settings/GameSettings.json");
    folder.Write("levels/Mine.json", c.mine);
    // The ordered array is left open here and closed when the file is written, so the second level
    // can be added in between. Mine comes first, and the shared template name is then reported for
    // Other.
    std::string lists = R"({"tutorialLevels": [], "orderedLevels": ["Mine")";
    if (!c.other.empty()) {
      folder.Write("levels/Other.json", c.other);
      lists += R"(, "Other")";
    }
    folder.Write("levels/levelLists.json", lists + R"(], "randomLevels": []})");
    Platform::CapturingLogSink log;
    // Load must come after all the files are written, as it reads the settings, the lists and the
    // levels in one go.
    const Content::GameContent content = Content::GameContent::Load();
    EXPECT_TRUE(content.report.Mentions(c.says)) << All(content.report);
    EXPECT_EQ(content.levels.orderedLevels.size(), c.other.empty() ? 1u : 2u);
    EXPECT_GE(content.report.WarningCount(), 1);
  }
}

// The shipped tutorial in the tutorial list is the lesson it is meant to be.
TEST(DesignerTrapsTest, TheTutorialInItsListIsNoTrap) {
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("settings/GameSettings.json");
  folder.CopyShipped("levels/Tutorial.json");
  folder.CopyShipped("levels/Harbor.json");
  folder.Write(
      "levels/levelLists.json",
      R"({"tutorialLevels": ["Tutorial"], "orderedLevels": ["Harbor"], "randomLevels": []})");
  Platform::CapturingLogSink log;
  const Content::GameContent content = Content::GameContent::Load();
  // This also backs up the cases above: an unchanged Harbor brings no warning, so the warnings
  // there come from the edits.
  EXPECT_EQ(content.report.WarningCount(), 0) << All(content.report);
  EXPECT_EQ(content.report.ErrorCount(), 0) << All(content.report);
}

// A parser notices a missing comma only at the next token, which may be on a later line. The
// messages therefore name the end of the value before it, which is where the designer has to type.
TEST(DesignerTrapsTest, ASyntaxErrorNamesTheCharacterLikelyMissing) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"{\n  \"a\": 1\n  \"b\": 2\n}", "a ',' is likely missing after line 2, column 8"},
      {"{\"a\": [1, 2 3]}", "a ',' is likely missing after line 1, column 11"},
      {"{\"a\": \"x\"\n \"b\": true}", "a ',' is likely missing after line 1, column 9"},
      {"{\"a\": 1,\n}",
       "a ',' after the last member or element, at line 1, column 8, is likely "
       "one too many"},
      {"{\"a\": [1, 2,]}", "is likely one too many"},
      {"{\"a\": 1,, \"b\": 2}", "the ',' at line 1, column 9 has no value before it"},
      {"{\"a\": [1,, 2]}", "the ',' at line 1, column 10 has no value before it"},
      {"{, \"a\": 1}", "the ',' at line 1, column 2 has no value before it"},
      {"{\"a\" 1}", "a ':' is likely missing after the member name"},
      {"{a: 1}", "member names must be written in double quotes"},
      {"{\"a\": {\"b\": 1}", "the file ends inside an object or array"},
      {"   ", "the file is empty"},
  };
  for (const Case& c : cases) {
    Platform::CapturingLogSink log;
    Content::ContentReport report;
    // The name only labels the messages; no such file is needed, as the text goes straight to
    // Parse.
    Content::ContentReader reader("levels/T.json", report);
    EXPECT_FALSE(reader.Parse(c.text)) << c.text;
    EXPECT_TRUE(report.Mentions(c.says)) << c.text << "\n" << All(report);
  }
}
