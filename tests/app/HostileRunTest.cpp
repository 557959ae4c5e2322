// The program against what a hostile machine or a curious player does to a
// run: a store it cannot write, a stop signal, escape sequences in the names
// it prints.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/CycloneProgram.hpp"
#include "tests/app/ProgramRun.hpp"

using TestSupport::FreshFolder;
using TestSupport::ProgramRun;
using TestSupport::RunCyclone;

namespace {

// Another connection holds the store's write lock for as long as it lives,
// as a second copy of the game in the middle of a save would.
class HeldWriteLock {
 public:
  explicit HeldWriteLock(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~HeldWriteLock() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace

// Levels won that the store could not write are not a success: the run says
// which file was not written and exits with its own code, never 0 with "N of
// N levels completed" alone.
TEST(HostileRunTest, ProgressThatCannotBeSavedExitsWithItsOwnCodeAndSaysSo) {
  const FreshFolder dir("hostile-unsaved");
  const auto store = dir / App::CycloneProgram::StoreFileName;
  ASSERT_EQ(RunCyclone({"--headless", "--frames", "2", "--data-dir", dir.string()}).code, 0);
  ProgramRun run;
  {
    const HeldWriteLock lock(store);
    run = RunCyclone({"--headless", "--autoplay", "--levels", "1", "--data-dir", dir.string()});
  }
  EXPECT_EQ(run.code, App::CycloneProgram::kExitProgressNotSaved) << run.out << run.err;
  EXPECT_NE(run.out.find("1 of 1 levels completed"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("cyclone: progress not saved: " + store.string()), std::string::npos)
      << run.err;

  // Nothing held: the same run saves and exits 0 without the message.
  const ProgramRun saved =
      RunCyclone({"--headless", "--autoplay", "--levels", "1", "--data-dir", dir.string()});
  EXPECT_EQ(saved.code, 0) << saved.err;
  EXPECT_EQ(saved.err.find("progress not saved"), std::string::npos) << saved.err;
}

// SIGTERM, SIGINT and SIGHUP end a headless run at the end of a frame: the
// World shuts down, the store is saved, and the exit code says which signal.
TEST(HostileRunTest, AStopSignalEndsAHeadlessRunCleanlyWithItsCode) {
  struct Case {
    int signal;
    const char* name;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Outside the run the signal is ignored, so one that comes late does
    // not end the test program.
    const auto before = std::signal(c.signal, SIG_IGN);
    std::atomic<bool> done{false};
    std::thread sender([&] {
      while (!done) {
        ::kill(::getpid(), c.signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    const FreshFolder dir("hostile-signal");
    const ProgramRun run =
        RunCyclone({"--headless", "--autoplay", "--levels", "10000", "--data-dir", dir.string()});
    done = true;
    sender.join();
    std::signal(c.signal, before);
    EXPECT_EQ(run.code, 128 + c.signal) << run.err;
    EXPECT_NE(run.err.find(std::string("cyclone: ") + c.name +
                           ": stopped at the end of the frame; progress saved"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("stopped after "), std::string::npos);
    EXPECT_NE(run.out.find("stored records ("), std::string::npos) << run.out;
  }
}

// A level file named with terminal escape sequences: every line the program
// prints about it has them escaped, none raw.
TEST(HostileRunTest, EscapeSequencesInNamesArePrintedEscaped) {
  const FreshFolder content("hostile-escape");
  const std::filesystem::path shipped(CYCLONE_CONTENT_DIR);
  const std::string name = "My\x1b[2J\x1b[31mHarbor";
  std::filesystem::create_directories(content / "levels");
  std::filesystem::create_directories(content / "settings");
  std::filesystem::copy_file(shipped / "settings/GameSettings.json",
                             content / "settings/GameSettings.json");
  std::filesystem::copy_file(shipped / "levels/Harbor.json",
                             content / ("levels/" + name + ".json"));
  std::ofstream(content / "levels/levelLists.json")
      << R"({"tutorialLevels": [], "orderedLevels": ["My\u001b[2J\u001b[31mHarbor"], )"
      << R"("randomLevels": []})";
  const FreshFolder data("hostile-escape-data", false);
  const ProgramRun run = RunCyclone({"--headless", "--autoplay", "--levels", "1", "--content",
                                     content.string(), "--data-dir", data.string()});
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;

  // A path with them, quoted in an error.
  const ProgramRun missing =
      RunCyclone({"--headless", "--input", (data / "odd\x1b[31m.input").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err.find('\x1b'), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("odd\\x1b[31m.input"), std::string::npos) << missing.err;
}
