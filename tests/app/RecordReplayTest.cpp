// A run recorded with --record plays again with --input exactly: the same
// levels, pieces, gold, upgrades and stored records, and every object in the
// same place at the end of each level (the pose checksums), without the
// autopilot that played it. Files the options name that cannot be written
// stop the program before it plays; a recording that this game or its
// content no longer matches is reported.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::FreshFolder;
using TestSupport::LevelLine;
using TestSupport::LevelLines;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// The stored records as the program printed them, without the file's path.
std::string StoredRecords(const std::string& out) {
  const size_t at = out.find("stored records (");
  if (at == std::string::npos) return {};
  return out.substr(out.find('\n', at));
}

std::vector<std::string> PoseLines(const std::string& out) {
  const std::regex line(R"(pose checksum: level \d+ ended in frame \d+: [0-9a-f]{16})");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
    lines.push_back(it->str());
  return lines;
}

bool SameLevels(const std::vector<LevelLine>& a, const std::vector<LevelLine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].seconds != b[i].seconds || a[i].pieces != b[i].pieces ||
        a[i].bricks != b[i].bricks || a[i].bills != b[i].bills || a[i].gold != b[i].gold ||
        a[i].upgrades != b[i].upgrades)
      return false;
  }
  return true;
}

// One autoplayed level (the tutorial) recorded into `dir`/tutorial.input.
ProgramRun RecordTutorial(const FreshFolder& dir) {
  return RunCyclone({"--headless", "--autoplay", "--levels", "1", "--data-dir",
                     (dir / "recorded").string(), "--record", (dir / "tutorial.input").string()});
}

}  // namespace

TEST(RecordReplayTest, ThreeAutoplayedLevelsReplayTheSameWithoutTheAutopilot) {
  const FreshFolder dir("record-replay");
  const fs::path recording = dir / "three.input";
  const ProgramRun played =
      RunCyclone({"--headless", "--autoplay", "--levels", "3", "--data-dir",
                  (dir / "played").string(), "--record", recording.string(), "--pose-checksum"});
  ASSERT_EQ(played.code, 0) << played.err << played.out;
  ASSERT_EQ(LevelLines(played.out).size(), 3u) << played.out;
  ASSERT_EQ(PoseLines(played.out).size(), 3u) << played.out;
  EXPECT_NE(played.out.find("recording: " + recording.string()), std::string::npos) << played.out;

  // Twice, each time in a fresh data folder: the same as the recorded run,
  // and the same as each other.
  for (const char* folder : {"replayed", "replayed-again"}) {
    SCOPED_TRACE(folder);
    const ProgramRun replayed =
        RunCyclone({"--headless", "--input", recording.string(), "--data-dir",
                    (dir / folder).string(), "--pose-checksum"});
    ASSERT_EQ(replayed.code, 0) << replayed.err << replayed.out;
    EXPECT_EQ(replayed.out.find("autopilot:"), std::string::npos) << "no autopilot in a replay";
    EXPECT_NE(replayed.out.find("replay: level 3 \"Harbor\""), std::string::npos);
    EXPECT_TRUE(SameLevels(LevelLines(played.out), LevelLines(replayed.out)))
        << played.out << "\n----\n"
        << replayed.out;
    EXPECT_EQ(PoseLines(played.out), PoseLines(replayed.out));
    EXPECT_EQ(StoredRecords(played.out), StoredRecords(replayed.out));
    EXPECT_NE(StoredRecords(replayed.out).find("\"Gold\":"), std::string::npos);
    EXPECT_NE(replayed.out.find("replay: 3 pose checks match the recording"), std::string::npos)
        << replayed.out;
  }
}

// A recording plays its frames with the steps they had, and a re-recording
// of a replay is the same file: steps, events, checks and end.
TEST(RecordReplayTest, AReplayRecordedAgainGivesTheSameFile) {
  const FreshFolder dir("record-again");
  ASSERT_EQ(RecordTutorial(dir).code, 0);
  // A player's frames in a window vary; these steps play as they were.
  std::string text = ReadFile(dir / "tutorial.input");
  const std::string fixed = "step 1 0.016666668\n";
  ASSERT_NE(text.find(fixed), std::string::npos) << text;
  text.replace(text.find(fixed), fixed.size(),
               "step 1 0.016666668\nstep 700 0.02\nstep 701 0.0125\nstep 702 0.016666668\n");
  // The checks no longer hold for other steps: drop them, and the end.
  text = std::regex_replace(text, std::regex("check [^\n]*\n|end [^\n]*\n"), "");
  WriteFile(dir / "uneven.input", text);
  const ProgramRun first =
      RunCyclone({"--headless", "--input", (dir / "uneven.input").string(), "--data-dir",
                  (dir / "first").string(), "--record", (dir / "first.input").string()});
  ASSERT_EQ(first.code, 0) << first.err;
  const ProgramRun second =
      RunCyclone({"--headless", "--input", (dir / "first.input").string(), "--data-dir",
                  (dir / "second").string(), "--record", (dir / "second.input").string()});
  ASSERT_EQ(second.code, 0) << second.err << second.out;
  const std::string recorded = ReadFile(dir / "first.input");
  EXPECT_NE(recorded.find("step 700 0.02\nstep 701 0.0125\nstep 702 0.016666668\n"),
            std::string::npos)
      << recorded;
  EXPECT_EQ(recorded, ReadFile(dir / "second.input"));
  EXPECT_NE(second.out.find("pose checks match the recording"), std::string::npos) << second.out;
}

// What the recording does not match: other content, or a run it does not
// reach the end of. The replay plays on, and says so at the end.
TEST(RecordReplayTest, ARecordingThatDoesNotMatchTheContentIsReported) {
  const FreshFolder dir("record-mismatch");
  ASSERT_EQ(RecordTutorial(dir).code, 0);
  // The same content with the tutorial's tornado starting a metre aside.
  const fs::path content = dir / "content";
  fs::copy(CYCLONE_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path tutorial = content / "levels" / "Tutorial.json";
  std::string level = ReadFile(tutorial);
  const std::regex start(R"("tornadoStart": \[([-0-9.]+),)");
  ASSERT_TRUE(std::regex_search(level, start)) << level.substr(0, 800);
  WriteFile(tutorial, std::regex_replace(level, start, R"("tornadoStart": [1.5,)",
                                         std::regex_constants::format_first_only));
  const ProgramRun other =
      RunCyclone({"--headless", "--input", (dir / "tutorial.input").string(), "--content",
                  content.string(), "--data-dir", (dir / "other").string()});
  EXPECT_EQ(other.code, 1) << other.err << other.out;
  EXPECT_NE(other.err.find("cyclone: the replay does not match its recording: at the end of "
                           "frame "),
            std::string::npos)
      << other.err;
  EXPECT_NE(other.err.find("the game or its content has changed"), std::string::npos);

  // Cut short with --frames, the checks it never reached are not a fault.
  const ProgramRun shorter =
      RunCyclone({"--headless", "--input", (dir / "tutorial.input").string(), "--frames", "100",
                  "--data-dir", (dir / "short").string()});
  EXPECT_EQ(shorter.code, 0) << shorter.err;
}

TEST(RecordReplayTest, FilesThatCannotBeWrittenStopTheRunBeforeItPlays) {
  const FreshFolder dir("record-bad-files");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  const struct {
    const char* option;
    fs::path file;
    const char* message;
  } cases[] = {
      {"--record", dir / "fifo", "cannot write the recording"},
      {"--record", dir / "folder", "cannot write the recording"},
      {"--record", dir / "no" / "such" / "folder" / "run.input", "cannot write the recording"},
      {"--frame-times", dir / "fifo", "cannot write the frame times"},
      {"--frame-times", dir / "folder", "cannot write the frame times"},
      {"--frame-times", dir / "no" / "such" / "times.txt", "cannot write the frame times"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file.string());
    const ProgramRun r = RunCyclone({"--headless", "--frames", "5", c.option, c.file.string(),
                                     "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.err.find(std::string("cyclone: ") + c.message + " " + c.file.string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("stopped after"), std::string::npos) << "no frame was played";
  }
  EXPECT_FALSE(fs::exists(dir / "no"));
  // The FIFO is still a FIFO: never opened for a write that would block.
  struct stat info {};
  ASSERT_EQ(::stat((dir / "fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  const std::pair<std::vector<std::string>, std::string> lines[] = {
      {{"--record"}, "--record needs a file"},
      {{"--frame-times", "--headless"}, "--frame-times needs a file"},
      {{"--input", "run.input", "--record", "run.input"}, "--record would write over"},
  };
  for (const auto& [arguments, message] : lines) {
    const auto parsed = App::CommandLine::Parse(arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_NE(parsed.error.find(message), std::string::npos) << parsed.error;
  }
}

// A recording that cannot be written when the run ends (here: larger than
// the file-size limit, as a full disk would refuse it) is reported and the
// exit code says so; the run's progress is still saved.
TEST(RecordReplayTest, ARecordingThatCannotBeWrittenAtTheEndIsReported) {
  const FreshFolder dir("record-full");
  // A long script of pointer moves, played and recorded again.
  std::string script = "cyclone-input 1\nclock frames\n";
  for (int frame = 1; frame <= 6000; ++frame)
    script += std::to_string(frame) + " move 100.25 " + std::to_string(frame % 900) + ".5\n";
  WriteFile(dir / "long.input", script);
  ProgramRun r{};
  {
    // Writes past the limit fail with EFBIG instead of raising SIGXFSZ.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 96 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    r = RunCyclone({"--headless", "--input", (dir / "long.input").string(), "--record",
                    (dir / "again.input").string(), "--data-dir", (dir / "data").string()});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_EQ(r.code, 1) << r.err << r.out;
  EXPECT_NE(r.err.find("cyclone: cannot write the recording " + (dir / "again.input").string()),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("this run is not recorded"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("progress not saved"), std::string::npos) << r.err;
}

TEST(RecordReplayTest, FrameTimesAreWrittenAndSummedUp) {
  const FreshFolder dir("frame-times");
  const ProgramRun r =
      RunCyclone({"--headless", "--frames", "40", "--frame-times", (dir / "times.txt").string(),
                  "--data-dir", (dir / "data").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("frame times: 40 frames"), std::string::npos) << r.out;
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex(R"(frame times: cpu   p50 [0-9.]+ ms, p95 [0-9.]+ ms, p99 [0-9.]+ ms, )"
                        R"(max [0-9.]+ ms)")))
      << r.out;
  const std::string text = ReadFile(dir / "times.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41) << text;
  EXPECT_NE(text.find("\n40 "), std::string::npos) << text;
}
