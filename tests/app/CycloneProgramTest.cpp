// The program end to end, in process: the headless autopilot plays levels
// from the shipped lists, prints the flow, and its progress is there at the
// next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CycloneProgram.hpp"
#include "platform/core/Log.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::FillDesignerFolder;
using TestSupport::FreshFolder;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

// Runs the whole program in process through RunCyclone and judges it by its exit code and by the
// text it leaves in out and err. Saved progress passes from one run to the next only where a test
// hands both the same data folder; the other runs get a folder of their own. Count tallies how
// often a piece of text occurs in the output, while the remaining checks look for single lines, in
// one test also for their order. The expected texts include the column spacing, so a change of the
// printed layout fails here too.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search goes on one character after each hit, not after the whole match, so overlapping
  // hits count as well: "aa" is found twice in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(CycloneProgramTest, AutoplayPlaysTheLevelsAndTheNextStartGoesOn) {
  const auto dir = FreshFolder("app-autoplay", false);
  const ProgramRun first =
      RunCyclone({"--headless", "--autoplay", "--levels", "2", "--data-dir", dir.string()});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.err, "");
  // Every transition and the analytics of each level, in order.
  const std::string flow[] = {
      "analytics: initialize",
      "GameStatus_Init     state ready, level 1 (counter 0)",
      "InitLevel           \"Tutorial\" (template \"_Level 1\")",
      "autopilot: presses BtnClick_Play",
      "analytics: progression Start \"Level 01\"",
      "GameStatus_Start    state playing",
      "GameStatus_GameOver state over, won",
      "analytics: progression Complete \"Level 01\"",
      "autopilot: presses BtnClick_Continue",
      "GameStatus_Restart  state ready, level removed",
      "GameStatus_Init     state ready, level 2 (counter 1)",
      "InitLevel           \"Downtown\"",
      "analytics: progression Start \"Level 02\"",
      "GameStatus_Start    state playing",
      "analytics: progression Complete \"Level 02\"",
      "2 of 2 levels completed",
      "__ENTITY(GameData)#default = {\"Level\":2,\"LastLevels\":[\"Tutorial\",\"Downtown\"]}",
  };
  // Each search starts behind the previous match, so a line that was printed too early cannot
  // satisfy a later entry. Other lines may stand between two entries, which is why the second
  // level's entries can leave some steps out.
  size_t at = 0;
  for (const std::string& line : flow) {
    const size_t found = first.out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n"
                                        << first.out;
    // The ASSERT above has to stop the test on a miss: npos plus the length would wrap round to a
    // small number and restart the search near the top.
    at = found + line.size();
  }
  // The ordered search cannot notice extra lines, so this count shows that no third level was
  // started. The trailing space ends the name, so a longer one beginning the same way is not
  // counted.
  EXPECT_EQ(Count(first.out, "GameStatus_Start "), 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "preferences.sqlite"));
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.ndjson"));

  // The same folder as the first run. --levels counts the levels of this run alone: two are
  // already stored, one more is played, and the record ends at Level 3.
  const ProgramRun second =
      RunCyclone({"--headless", "--autoplay", "--levels", "1", "--data-dir", dir.string()});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.out.find("GameStatus_Init     state ready, level 3 (counter 2)"),
            std::string::npos)
      << second.out;
  EXPECT_NE(second.out.find("InitLevel           \"Harbor\""), std::string::npos);
  // The third name is added behind the two of the first run, so the stored list was read back and
  // extended, not begun anew.
  EXPECT_NE(second.out.find("{\"Level\":3,\"LastLevels\":[\"Tutorial\",\"Downtown\",\"Harbor\"]}"),
            std::string::npos);
}

TEST(CycloneProgramTest, WithoutAutoplayTheGameWaitsAtTheMenu) {
  const auto dir = FreshFolder("app-idle", false);
  // Nobody presses play here, so the frame limit is what ends the run.
  const ProgramRun r = RunCyclone({"--headless", "--frames", "30", "--data-dir", dir.string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("stopped after 30 frames"), std::string::npos) << r.out;
  EXPECT_EQ(Count(r.out, "GameStatus_Start"), 0);
  EXPECT_NE(r.out.find("__ENTITY(CurrencyData)#default = (not stored yet)"), std::string::npos);
}

TEST(CycloneProgramTest, WithoutHeadlessItSaysItRunsHeadless) {
  // The FreshFolder is a temporary that lives to the end of the whole expression, so it outlasts
  // the run that uses its path.
  const ProgramRun r =
      RunCyclone({"--frames", "1", "--data-dir", FreshFolder("app-window", false).string()});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("running headless"), std::string::npos) << r.out;
}

namespace {}  // namespace

TEST(CycloneProgramTest, ContentComesFromTheFolderGiven) {
  const FreshFolder content("app-designer", false);
  FillDesignerFolder(
      content, R"({"tutorialLevels": [], "orderedLevels": ["MyHarbor"], "randomLevels": []})");
  const ProgramRun r =
      RunCyclone({"--headless", "--autoplay", "--levels", "1", "--content", content.string(),
                  "--data-dir", FreshFolder("app-designer-data", false).string()});
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("content: 1 levels (0 tutorial, 1 ordered, 0 random) from " +
                       content.string() + "; 0 errors"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("InitLevel           \"MyHarbor\""), std::string::npos) << r.out;

  // The next run without --content plays the build's folder again.
  const ProgramRun shipped = RunCyclone(
      {"--headless", "--frames", "2", "--data-dir", FreshFolder("app-after", false).string()});
  // Both runs share one process, so a content folder left set by the first would show up in this
  // line.
  EXPECT_NE(shipped.out.find(std::string("from ") + CYCLONE_CONTENT_DIR), std::string::npos)
      << shipped.out;

  const ProgramRun missing = RunCyclone({"--headless", "--content", (content / "nope").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "cyclone: cannot use --content " + (content / "nope").string() +
                             ": there is no such folder\n");
}

// Content without an ordered or random level: the run stops where the game
// finds no level to build, says why, and exits with 3 instead of idling.
TEST(CycloneProgramTest, ARunWithNoLevelToPlayStopsWithCodeThree) {
  // The complete text with its newline, because err is compared for equality: one more message on
  // err would fail both cases below.
  const std::string says =
      "cyclone: no level to play: the level lists name no usable ordered or random level (see "
      "the content problems above); stopping\n";
  const FreshFolder empty("app-nolevels", false);
  FillDesignerFolder(empty, R"({"tutorialLevels": [], "orderedLevels": [], "randomLevels": []})");
  // Neither --frames nor --autoplay is given, so the run has to end by itself.
  const ProgramRun none = RunCyclone({"--headless", "--content", empty.string(), "--data-dir",
                                      FreshFolder("app-nolevels-data", false).string()});
  EXPECT_EQ(none.code, 3) << none.out;
  EXPECT_EQ(none.err, says);
  EXPECT_NE(none.out.find("no ordered and no random level can be played"), std::string::npos)
      << none.out;
  EXPECT_NE(none.out.find("stopped after 1 frames"), std::string::npos) << none.out;

  // A tutorial alone plays, then the run stops at the next level.
  const FreshFolder tutorial("app-tutorialonly", false);
  FillDesignerFolder(
      tutorial, R"({"tutorialLevels": ["MyHarbor"], "orderedLevels": [], "randomLevels": []})");
  // Three levels are asked for and one can be played. The one completed is still reported, but the
  // exit code is 3 and not 0.
  const ProgramRun once =
      RunCyclone({"--headless", "--autoplay", "--levels", "3", "--content", tutorial.string(),
                  "--data-dir", FreshFolder("app-tutorialonly-data", false).string()});
  EXPECT_EQ(once.code, 3) << once.out;
  EXPECT_EQ(once.err, says);
  EXPECT_NE(once.out.find("InitLevel           \"MyHarbor\""), std::string::npos) << once.out;
  EXPECT_NE(once.out.find("1 of 3 levels completed"), std::string::npos) << once.out;
}

TEST(CycloneProgramTest, BadInputExitsWithTwoAndSaysWhy) {
  const ProgramRun unknown = RunCyclone({"--levels=3"});
  EXPECT_EQ(unknown.code, 2);
  // rfind with position 0 can match only at the very start, so 0 means that err begins with this
  // text; the rest of the usage may follow freely.
  EXPECT_EQ(unknown.err.rfind("cyclone: unknown argument '--levels=3'\nusage: cyclone", 0), 0u)
      << unknown.err;
  EXPECT_EQ(unknown.out, "");

  // A plain file is put where the folder would be, so no data folder can be created below it. Its
  // parent has to be made first, since opening a stream creates the file but no folders.
  const auto blocker = FreshFolder("app-blocker", false);
  std::filesystem::create_directories(blocker.path().parent_path());
  { std::ofstream(blocker.string()) << "a file, not a folder"; }
  const ProgramRun folder = RunCyclone({"--headless", "--data-dir", (blocker / "data").string()});
  EXPECT_EQ(folder.code, 2);
  EXPECT_NE(folder.err.find("cyclone: cannot use --data-dir " + (blocker / "data").string()),
            std::string::npos)
      << folder.err;
  std::filesystem::remove(blocker);
}
