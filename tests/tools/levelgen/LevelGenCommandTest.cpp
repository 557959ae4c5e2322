// cyclone-levelgen's command line: one level to a file or the standard
// output, the campaign into a folder, and every bad request refused with the
// reason and the right exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/levels/LevelFileWriter.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tests/support/TempFolder.hpp"
#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/LevelGenCommand.hpp"

using LevelGen::LevelGenCommand;

namespace {

// Runs the command in-process and judges it by what a shell user would see: the exit code, the
// standard output and the error text, which Levelgen gathers into an Outcome. Code 0 goes with a
// level, a campaign table or the usage text, 2 with a command line that is wrong in itself, and 1
// with a request that reads well but cannot be carried out. Files are compared byte for byte, with
// another run's output or with the shipped levels.
struct Outcome {
  int code;
  std::string out, err;
};

Outcome Levelgen(const std::vector<std::string>& args) {
  Platform::CapturingLogSink log;
  std::ostringstream out, err;
  const int code = LevelGenCommand::Main(args, out, err);
  return {code, out.str(), err.str()};
}

// Binary mode keeps line endings as they are on disk, so comparisons are exact. A file that cannot
// be opened gives an empty string and no error, which then shows up as a mismatch against any
// text.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TEST(LevelGenCommandTest, WritesTheGeneratorsLevelToTheOutputOrAFile) {
  const Outcome run = Levelgen({"--seed", "77", "--pieces", "400", "--name", "Breeze", "--power",
                                "10", "50", "--mix", "city", "--look", "night"});
  ASSERT_EQ(run.code, 0) << run.err;
  // Spells out by hand what the arguments above must turn into, so a change to the city mix, or to
  // how --power 10 50 is spread over the six entries, has to be made here too. The first two
  // entries share the minimum 10 and the last gets 50.
  LevelGen::CityRecipe recipe;
  recipe.name = "Breeze";
  recipe.seed = 77;
  recipe.pieces = 400;
  recipe.mix = {2, 3, 3, 3, 2, 1};
  recipe.powers = {10, 10, 20, 30, 40, 50};
  const auto level =
      LevelGen::CityGenerator::Generate(recipe, Content::GameSettingsFile::Fallback()).level;
  ASSERT_TRUE(level);
  // Same city; the night look adds fog and the dark flag.
  const std::string text = run.out;
  EXPECT_NE(text.find("\"IsDarkLevel\": true"), std::string::npos);
  EXPECT_NE(text.find("\"template\": \"_Breeze\""), std::string::npos);
  EXPECT_NE(text.find(Content::LevelFileWriter::Write(*level).substr(text.find("\"city\""))),
            std::string::npos);
  // With position 0, rfind can match only at the start, so this is a prefix test. The summary goes
  // to the error stream, which keeps it out of the level text.
  EXPECT_EQ(run.err.rfind("Breeze: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(" pieces, power 10-"), std::string::npos) << run.err;

  const TestSupport::TempFolder folder("cyclone-levelgen-out");
  const auto& dir = folder.path();
  // Repeats the first run's arguments and adds only --out, since the file has to hold exactly what
  // that run printed.
  const Outcome toFile =
      Levelgen({"--seed", "77", "--pieces", "400", "--name", "Breeze", "--power", "10", "50",
                "--mix", "city", "--look", "night", "--out", (dir / "Breeze.json").string()});
  ASSERT_EQ(toFile.code, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(FileText(dir / "Breeze.json"), text);
}

TEST(LevelGenCommandTest, TheCampaignGoesIntoAFolderWithItsTable) {
  const TestSupport::TempFolder folder("cyclone-levelgen-campaign");
  const auto& dir = folder.path();
  const Outcome run = Levelgen({"--campaign", (dir / "levels").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto shipped = std::filesystem::path(CYCLONE_CONTENT_DIR) / "levels";
  size_t files = 0;
  // Walks the freshly generated folder, so a level without a shipped twin is compared with empty
  // text and fails.
  for (const auto& file : std::filesystem::directory_iterator(dir / "levels")) {
    ++files;
    EXPECT_EQ(FileText(file.path()), FileText(shipped / file.path().filename()))
        << file.path().filename()
        << " differs from the shipped file; regenerate the shipped levels with: "
           "build/dev/tools/levelgen/cyclone-levelgen --campaign content/data/levels";
  }
  // An empty folder would pass the loop without comparing a single file; the lower bound rules
  // that out.
  EXPECT_GE(files, 12u);
  EXPECT_NE(run.out.find("| 1 | Tutorial | tutorial |"), std::string::npos) << run.out;
}

TEST(LevelGenCommandTest, BadRequestsAreRefusedWithTheReason) {
  const TestSupport::TempFolder folder("cyclone-levelgen-bad");
  const auto& dir = folder.path();
  { std::ofstream(dir / "file") << "a file, not a folder"; }
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* error;
  };
  // Among the values, 12x has a tail after its number, 99999999999 is past the 32-bit range, and
  // --ground 100 lacks the second of its two lengths. In the last two cases the regular file made
  // above stands where a folder is needed.
  const Case cases[] = {
      {{"--seed", "1"}, 2, "a level needs --seed and --pieces"},
      {{"--pieces", "10"}, 2, "a level needs --seed and --pieces"},
      {{"--seed", "1", "--pieces", "12x"}, 2, "--pieces expects a number, not '12x'"},
      {{"--seed", "-1", "--pieces", "12"}, 2, "--seed expects a number, not '-1'"},
      {{"--seed", "1", "--pieces", "99999999999"}, 2, "--pieces expects a number"},
      {{"--seed", "1", "--pieces"}, 2, "--pieces needs a value"},
      {{"--seed", "1", "--pieces", "10", "--ground", "100"}, 2, "--ground needs a value"},
      {{"--campaign"}, 2, "--campaign needs a value"},
      {{"--seed", "1", "--pieces", "10", "--ground", "nan", "100"}, 2, "--ground expects"},
      {{"--seed", "1", "--pieces", "10", "--power", "50", "10"}, 2, "MAX is below MIN"},
      {{"--seed", "1", "--pieces", "10", "--mix", "skyscrapers"}, 2, "--mix is one of"},
      {{"--seed", "1", "--pieces", "10", "--look", "sunny"}, 2, "--look is one of"},
      {{"--seed", "1", "--pieces", "10", "--levels"}, 2, "unknown argument '--levels'"},
      {{"--seed", "1", "--pieces", "9000", "--ground", "72", "72"},
       1,
       "cyclone-levelgen: Generated: cannot fit 9000 pieces on a 72 x 72 m ground"},
      {{"--seed", "1", "--pieces", "100", "--power", "20", "50"},
       1,
       "the smallest houses need power 20"},
      {{"--seed", "1", "--pieces", "100", "--power", "10", "500"},
       1,
       "--power 10 500: the tornado's power runs from 0 to 110"},
      {{"--seed", "1", "--pieces", "100", "--out", (dir / "file" / "x.json").string()},
       1,
       "cannot write"},
      {{"--campaign", (dir / "file").string()}, 1, "cannot write"},
  };
  for (const Case& c : cases) {
    const Outcome run = Levelgen(c.args);
    std::string args;
    for (const auto& a : c.args) args += a + " ";
    EXPECT_EQ(run.code, c.code) << args << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << args << "\n" << run.err;
    // A refusal prints nothing here, so redirecting the output does not capture part of a level.
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST(LevelGenCommandTest, HelpShowsTheUsage) {
  const Outcome run = Levelgen({"--help"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out, LevelGenCommand::Usage());
}
