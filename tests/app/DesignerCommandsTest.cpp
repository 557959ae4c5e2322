// A level designer's commands end to end: --level starts at a chosen level
// on throw-away progress, --check answers with an exit code, --watch
// rebuilds the level in play when a file changes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/ContentWatch.hpp"
#include "base/levels/LevelActor.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/city/Building.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "tests/app/ProgramRun.hpp"
#include "tests/base/TempContentFolder.hpp"

using TestSupport::FillDesignerFolder;
using TestSupport::FreshFolder;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the tests pass
  // literals.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid after the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again and not set to an empty string, which a program
    // can tell apart. The optional keeps the two cases distinct.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A file that cannot be opened gives an empty string; a Replaced call on that text then reports
// the failure.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary closed at the end of the statement, so the
// text is written out before the caller's next step.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

// Changes the first occurrence only. If there is none, the test is marked failed and the text
// comes back unchanged, so a case cannot pass quietly on a file that was never spoiled. EXPECT is
// used because ASSERT works only in functions returning void.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// Each list kind: the named level is the one built, on a temporary data
// folder that is gone after the run; the player's own folder is never made.
TEST(DesignerCommandsTest, LevelStartsAtTheNamedLevelOfEachListOnThrowAwayProgress) {
  const FreshFolder home("designer-home");
  // Both variables point below the test's own folder, so a player's folder made by mistake would
  // appear there, under share or .local, where the checks after the loop look for it.
  const ScopedEnv xdg("XDG_DATA_HOME", (home / "share").string());
  const ScopedEnv homeVar("HOME", home.string());
  struct Case {
    const char* name;
    const char* says;
  };
  // The expected numbers follow the order of the shipped lists, so reordering those changes them.
  // The random row stops before its number and leaves it open.
  const Case cases[] = {
      {"Tutorial", "(tutorial list, level 1) on throw-away progress"},
      {"IronDocks", "(ordered list, level 6) on throw-away progress"},
      {"GaleGardens", "(random list, level "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun r = RunCyclone({"--headless", "--frames", "3", "--level", c.name});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, std::string("level: starting at \"") + c.name + "\" " + c.says))
        << r.out;
    EXPECT_TRUE(Has(r.out, std::string("InitLevel           \"") + c.name + "\"")) << r.out;
    const size_t at = r.out.find("temporary data folder ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // 22 is the length of "temporary data folder " with its last space. The path is read from
    // there up to the next space, so it must not contain one itself.
    const std::string folder = r.out.substr(at + 22, r.out.find(' ', at + 22) - (at + 22));
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " was left behind";
  }
  EXPECT_FALSE(std::filesystem::exists(home / "share" / "CycloneCity"));
  EXPECT_FALSE(std::filesystem::exists(home / ".local"));

  // The autopilot completes the random level and goes on from there.
  const ProgramRun played =
      RunCyclone({"--headless", "--autoplay", "--levels", "1", "--level", "BreezyBay"});
  ASSERT_EQ(played.code, 0) << played.out << played.err;
  EXPECT_EQ(TestSupport::LevelLines(played.out).at(0).name, "BreezyBay");
  EXPECT_FALSE(std::filesystem::exists(home / "share" / "CycloneCity"));
}

TEST(DesignerCommandsTest, AnUnknownLevelExitsTwoAndListsTheNames) {
  // One letter away from the real level Harbor: a near miss is refused, not taken for the closest
  // name.
  const ProgramRun r = RunCyclone(
      {"--headless", "--level", "Harbour", "--data-dir", FreshFolder("designer-unknown").string()});
  EXPECT_EQ(r.code, 2);
  // The names come in list order, tutorial first. The expected text breaks off after the fourth,
  // so levels added further on do not matter.
  EXPECT_TRUE(Has(r.err,
                  "cyclone: --level: no playable level named \"Harbour\" in the level lists; the "
                  "levels are: Tutorial, Downtown, Harbor, MarketSquare,"))
      << r.err;
  EXPECT_FALSE(Has(r.out, "GameStatus_Init")) << "nothing is played";
}

// With --data-dir the level is set in that folder, and play goes on from it.
TEST(DesignerCommandsTest, LevelWithADataFolderSetsItsProgress) {
  const FreshFolder data("designer-data", false);
  const ProgramRun r =
      RunCyclone({"--headless", "--frames", "2", "--level", "Harbor", "--data-dir", data.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "the progress of --data-dir set to it")) << r.out;
  // Level counts the levels before the current one: Tutorial and Downtown precede Harbor, which
  // gives 2. LastLevels stays empty because none of them was really played.
  EXPECT_TRUE(Has(r.out, "__ENTITY(GameData)#default = {\"Level\":2,\"LastLevels\":[]}")) << r.out;
  EXPECT_TRUE(std::filesystem::exists(data / "preferences.sqlite"));
}

// A designer's folder without --data-dir never reads or writes the player's.
TEST(DesignerCommandsTest, ContentWithoutADataFolderPlaysOnThrowAwayProgress) {
  const FreshFolder home("designer-home2");
  const ScopedEnv xdg("XDG_DATA_HOME", (home / "share").string());
  const FreshFolder content("designer-content", false);
  FillDesignerFolder(
      content, R"({"tutorialLevels": [], "orderedLevels": ["MyHarbor"], "randomLevels": []})");
  const ProgramRun r = RunCyclone({"--headless", "--frames", "2", "--content", content.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "throw-away progress in the temporary data folder ")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(home / "share" / "CycloneCity"));
}

// --check on a table of folders: the exit code an editor or CI acts on.
TEST(DesignerCommandsTest, CheckExitsWithTheVerdictOfTheContent) {
  const std::string lists =
      R"({"tutorialLevels": [], "orderedLevels": ["MyHarbor"], "randomLevels": []})";
  struct Case {
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    const char* what;
    // Changes the folder made by FillDesignerFolder.
    void (*spoil)(const std::filesystem::path& dir);
    bool strict;
    int code;
    const char* says;  // a line of the report
  };
  // An error gives 1 with or without --strict. Warnings alone give 0, or 2 with --strict.
  const Case cases[] = {
      {"the folder as copied", [](const std::filesystem::path&) {}, true, 0,
       "0 errors, 0 warnings"},
      {"a missing comma",
       [](const std::filesystem::path& d) {
         WriteFile(d / "levels/MyHarbor.json", Replaced(ReadFile(d / "levels/MyHarbor.json"),
                                                        "\"useFog\"", "\"x\": 1 \"useFog\""));
       },
       false, 1, "a ',' is likely missing after line"},
      {"a level named in the lists without a file",
       [](const std::filesystem::path& d) {
         // MyHarbor stays in the list and can still be played, so the missing file counts as an
         // error by itself, unlike in the next row, where nothing is left to play.
         WriteFile(
             d / "levels/levelLists.json",
             R"({"tutorialLevels": [], "orderedLevels": ["MyHarbor", "Gone"], "randomLevels": []})");
       },
       false, 1, "names level \"Gone\", but there is no file"},
      {"nothing to play",
       [](const std::filesystem::path& d) {
         WriteFile(d / "levels/levelLists.json",
                   R"({"tutorialLevels": [], "orderedLevels": [], "randomLevels": []})");
       },
       false, 1, "no ordered and no random level can be played"},
      {"a warning only",
       [](const std::filesystem::path& d) {
         WriteFile(d / "levels/MyHarbor.json",
                   Replaced(ReadFile(d / "levels/MyHarbor.json"), "\"type\": \"XSmall\"",
                            "\"type\": \"Huge\""));
       },
       false, 0, "\"Huge\" is not a size class"},
      {"a warning only, strict",
       [](const std::filesystem::path& d) {
         // The same change as in the row before; only the strict flag turns its 0 into 2.
         WriteFile(d / "levels/MyHarbor.json",
                   Replaced(ReadFile(d / "levels/MyHarbor.json"), "\"type\": \"XSmall\"",
                            "\"type\": \"Huge\""));
       },
       true, 2, "\"Huge\" is not a size class"},
      {"an error beats strict",
       [](const std::filesystem::path& d) {
         WriteFile(d / "levels/MyHarbor.json", "{\"template\": ");
       },
       true, 1, "the file ends inside an object or array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, so the damage done by one does not reach the next.
    const FreshFolder dir("designer-check", false);
    FillDesignerFolder(dir, lists);
    c.spoil(dir);
    std::vector<std::string> arguments = {"--check", "--content", dir.string()};
    if (c.strict) arguments.push_back("--strict");
    const ProgramRun r = RunCyclone(arguments);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_TRUE(Has(r.out, c.says)) << r.out;
    EXPECT_TRUE(Has(r.out, "check: ")) << r.out;
    EXPECT_FALSE(Has(r.out, "data folder")) << "a check touches no data folder";
  }
  EXPECT_EQ(RunCyclone({"--check"}).code, 0) << "the shipped content checks clean";
  EXPECT_EQ(RunCyclone({"--check", "--strict"}).code, 0);
  // A folder that cannot be used also gives 2, the code strict warnings give, so the number alone
  // does not tell the two apart.
  EXPECT_EQ(RunCyclone({"--check", "--content", "/nonexistent/folder"}).code, 2);
}

// A file written while the game runs: the level is built again from it in
// place, the progress left as it was.
TEST(DesignerCommandsTest, WatchRebuildsTheLevelInPlayAfterAChange) {
  // Declared first and so destroyed last: it is in place from loading the content until the world
  // is gone.
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  FillDesignerFolder(
      folder.root(),
      R"({"tutorialLevels": [], "orderedLevels": ["MyHarbor"], "randomLevels": []})");
  const Content::GameContent content = Content::GameContent::Load();
  ASSERT_EQ(content.report.ErrorCount(), 0);
  Platform::World world;
  world.AddService(Platform::PreferenceStore::InMemory());
  App::ContentWatch* watch = nullptr;
  std::ostringstream out;
  world.LoadFirstScene([&](Platform::World& w) {
    Content::PermanentScene::Build(w, content);
    watch = &w.CreateGameObject("ContentWatch").AddComponent<App::ContentWatch>();
    // No waiting between two looks at the files, so a few stepped frames are enough to notice a
    // change.
    watch->pollSeconds = 0;
    watch->out = &out;
  });
  world.StepFrames(3);
  const auto buildings = [&] {
    return static_cast<int>(world.FindAll<Game::Actors::Building>().size());
  };
  const int before = buildings();
  // At least two buildings are needed, because the text searched for below begins with the comma
  // after an earlier entry.
  ASSERT_GT(before, 1);
  EXPECT_EQ(watch->rebuilds(), 0) << "nothing changed yet";

  // The last building taken out of the city.
  const std::filesystem::path file = folder.root() / "levels/MyHarbor.json";
  std::string text = ReadFile(file);
  const size_t last = text.rfind(",\n      {\"position\"");
  ASSERT_NE(last, std::string::npos);
  // The cut runs from that comma through the entry's closing brace, so the array stays valid JSON.
  // With last at 100 and the brace at 160, 61 characters go. The first brace found must be the
  // entry's own, so the entry may hold no nested object.
  text.erase(last, text.find('}', last) + 1 - last);
  WriteFile(file, text);
  world.StepFrames(3);
  // Exactly one after three frames: a change is rebuilt once, not again on each later frame.
  EXPECT_EQ(watch->rebuilds(), 1) << out.str();
  // One fewer also shows that the old city was removed; had it stayed beside the new one, the
  // count would be twice before, less one.
  EXPECT_EQ(buildings(), before - 1) << out.str();
  EXPECT_TRUE(Has(out.str(), "watch: the content changed; reloaded")) << out.str();
  EXPECT_TRUE(Has(out.str(), "content: 1 levels")) << out.str();

  // A broken save is reported and the level in play kept.
  WriteFile(folder.root() / "levels/levelLists.json", "{\"orderedLevels\": [");
  world.StepFrames(3);
  // The count stays at 1 although the files changed again, because content with nothing to play
  // does not replace the level.
  EXPECT_EQ(watch->rebuilds(), 1);
  EXPECT_EQ(buildings(), before - 1);
  EXPECT_TRUE(Has(out.str(), "nothing to play in the new content")) << out.str();
}
