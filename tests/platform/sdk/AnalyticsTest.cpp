// The analytics SDK: what reaches the current sink, in which order, and the
// ndjson outbox the game writes.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/RunScoped.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/sdk/FileAnalyticsSink.hpp"
#include "platform/sdk/RecordingAnalyticsSink.hpp"
#include "support/TempFolder.hpp"

using namespace Platform;
namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

// The run state behind Analytics is shared by the whole process, so the run is ended on both sides
// of each test. An initialised flag, a warning already given or a sequence count left by another
// test would change the results checked here.
class AnalyticsTest : public ::testing::Test {
 protected:
  // Each test is a run of its own, as a fresh World would make it.
  void SetUp() override { RunLifetime::EndRun(); }
  void TearDown() override { RunLifetime::EndRun(); }
  // Built before SetUp and destroyed after TearDown, so it also catches what ending the run may
  // log.
  CapturingLogSink log;
};

TEST_F(AnalyticsTest, EventsReachTheSinkInCallOrderWithSequenceNumbers) {
  // Constructing the recording sink installs it as the current one; no SetSink call is needed.
  RecordingAnalyticsSink recording;
  Analytics::Initialize();
  // The repeated call must leave no trace: the list below holds one Initialize, and the five
  // events are numbered 1 to 5 without a gap.
  Analytics::Initialize();
  Analytics::ProgressionEvent(ProgressionStatus::Start, "Level 01");
  Analytics::DesignEvent("Button:Clicked:BtnClick_Play");
  Analytics::ProgressionEvent(ProgressionStatus::Fail, "Level 01");
  Analytics::ProgressionEvent(ProgressionStatus::Complete, "Level 01");

  EXPECT_THAT(recording.Summaries(),
              ElementsAre("Initialize", "Start:Level 01", "Design:Button:Clicked:BtnClick_Play",
                          "Fail:Level 01", "Complete:Level 01"));
  // Initialize takes number 1 itself, so the event at index i carries i + 1.
  for (size_t i = 0; i < recording.events.size(); ++i) {
    EXPECT_EQ(recording.events[i].sequence, i + 1);
  }
  // An empty log also shows that initialising twice gives no warning.
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreSentAndWarnedOncePerRun) {
  RecordingAnalyticsSink recording;
  Analytics::DesignEvent("Sound:Status:True");
  Analytics::DesignEvent("Sound:Status:False");
  Analytics::Initialize();
  EXPECT_THAT(recording.Summaries(),
              ElementsAre("Design:Sound:Status:True", "Design:Sound:Status:False", "Initialize"));
  // Two early events give one warning, and both still reach the sink ahead of Initialize.
  EXPECT_EQ(log.Count(LogType::Warning, "before Analytics::Initialize()"), 1);

  // The next run starts uninitialised and numbers from 1 again.
  RunLifetime::EndRun();
  EXPECT_FALSE(Analytics::IsInitialized());
  // The sink outlives the run, so this event lands in the same recording, after the three from the
  // first run.
  Analytics::DesignEvent("Vibrate:Status:True");
  EXPECT_EQ(recording.events.back().sequence, 1u);
  // The log was not cleared in between: one warning from each run makes two.
  EXPECT_EQ(log.Count(LogType::Warning, "before Analytics::Initialize()"), 2);
}

TEST_F(AnalyticsTest, WithoutASinkEventsAreDroppedSafely) {
  { RecordingAnalyticsSink gone; }
  EXPECT_EQ(Analytics::Sink(), nullptr) << "a destroyed sink uninstalls itself";
  Analytics::Initialize();
  Analytics::ProgressionEvent(ProgressionStatus::Start, "Level 02");
  // Numbers are given out even when nobody listens: Initialize took 1 and the progression event 2.
  EXPECT_EQ(Analytics::LastSequence(), 2u);
}

class FileAnalyticsSinkTest : public AnalyticsTest {
 protected:
  // Reads the outbox from the start on each call. A file that cannot be opened gives an empty
  // list, so callers assert the size before they index; the line feed after the last record adds
  // no entry.
  std::vector<nlohmann::json> ReadLines() {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder_ / "analytics.ndjson");
    for (std::string line; std::getline(in, line);) {
      out.push_back(nlohmann::json::parse(line));  // throws (fails) on a bad line
    }
    return out;
  }
  // Must stay declared before folder_, which is initialised from it and refers to its path.
  TestSupport::TempFolder temp_{"cyclone-analytics"};
  const fs::path& folder_ = temp_.path();
};

TEST_F(FileAnalyticsSinkTest, AppendsOneParseableLinePerEvent) {
  {
    // The inner scope ends this sink's life before a second one opens the same file and before the
    // lines are read back.
    FileAnalyticsSink sink(folder_);
    Analytics::SetSink(&sink);
    Analytics::Initialize();
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "Level 10");
    // Quotes and a line feed have to be escaped in the record. A raw line feed would split it over
    // two lines, and parsing the first half would throw in ReadLines.
    Analytics::DesignEvent("Odd \"id\"\nwith a line feed");
  }
  // Restarts the numbering, so the appended record can be told from the first three by its
  // sequence.
  RunLifetime::EndRun();
  {
    FileAnalyticsSink sink(folder_);  // the next run appends
    Analytics::SetSink(&sink);
    // Sent without Initialize on purpose or not, the event is still written, as number 1 of its
    // run.
    Analytics::ProgressionEvent(ProgressionStatus::Start, "Level 11");
  }

  const std::vector<nlohmann::json> lines = ReadLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["kind"], "initialize");
  EXPECT_EQ(lines[1]["kind"], "progression");
  EXPECT_EQ(lines[1]["status"], "Complete");
  EXPECT_EQ(lines[1]["progression"], "Level 10");
  EXPECT_EQ(lines[2]["kind"], "design");
  EXPECT_EQ(lines[2]["id"], "Odd \"id\"\nwith a line feed");
  EXPECT_EQ(lines[3]["status"], "Start");
  // Three records from the first run, then the one from the second, which counts from 1 again.
  const std::vector<int> sequences{1, 2, 3, 1};
  // Checks the shape only: date, T, time, exactly three digits of fraction and a closing Z. Digits
  // are not checked for range, so a month of 99 would match.
  const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["seq"], sequences[i]);
    EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), utc)) << lines[i];
  }
  // The second run logs the warning for an event before Initialize, so only errors count against
  // the test.
  EXPECT_TRUE(log.entries.empty() || log.Count(LogType::Error) == 0);
}

TEST_F(FileAnalyticsSinkTest, UnwritableFolderIsLoggedOnceAndEventsDropped) {
  // A regular file stands where the folder should be, so no outbox can be created below it,
  // whatever permissions the test runs with.
  std::ofstream(folder_ / "file") << "x";
  FileAnalyticsSink sink(folder_ / "file");
  Analytics::SetSink(&sink);
  Analytics::Initialize();
  Analytics::DesignEvent("Button:Clicked:BtnClick_Retry");
  // Two events were sent, yet the error naming the full outbox path appears once.
  EXPECT_EQ(log.Count(LogType::Error, (folder_ / "file" / "analytics.ndjson").string()), 1);
}

// What a player's machine may leave where the outbox goes: each is refused
// at once with a message naming it, the events are dropped and the run goes
// on (a FIFO used to block the game before its first frame).
TEST_F(FileAnalyticsSinkTest, AnOutboxThatIsNotARegularFileIsRefusedWithoutWaiting) {
  // One obstacle: make puts it at the outbox path, and says is the word the error must contain to
  // name it.
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they get all
    // they need from the path.
    void (*make)(const fs::path& outbox);
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO nobody reads", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "FIFO"},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "folder"},
      {"a link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
       "symbolic link"},
      {"a link to a file elsewhere",
       [](const fs::path& f) {
         // The target starts empty, so its size later tells whether anything was written through
         // the link.
         std::ofstream(f.parent_path() / "elsewhere") << "";
         fs::create_symlink(f.parent_path() / "elsewhere", f);
       },
       "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, since every obstacle takes the same file name.
    TestSupport::TempFolder folder("cyclone-outbox");
    const fs::path outbox = folder / "analytics.ndjson";
    c.make(outbox);
    // A log of its own for each case keeps the counts below at one instead of adding up over the
    // loop.
    CapturingLogSink caught;
    {
      FileAnalyticsSink sink(folder.path());
      Analytics::SetSink(&sink);
      Analytics::Initialize();
      Analytics::DesignEvent("Button:Clicked:BtnClick_Play");
    }
    // The next case has to start uninitialised, like a new run.
    RunLifetime::EndRun();
    EXPECT_EQ(caught.Count(LogType::Error, "events are dropped"), 1);
    EXPECT_EQ(caught.Count(LogType::Error, c.says), 1);
    std::error_code ec;
    // Only the last case makes this file. The error_code overload keeps a failing lookup from
    // throwing in the others.
    if (fs::exists(folder / "elsewhere", ec)) {
      EXPECT_EQ(fs::file_size(folder / "elsewhere"), 0u);
    }
  }
}

// With a reader on the FIFO the open itself succeeds; the regular-file check
// still refuses it, so nothing is ever written into a pipe.
TEST_F(FileAnalyticsSinkTest, AFifoWithAReaderIsRefusedToo) {
  const fs::path outbox = folder_ / "analytics.ndjson";
  ASSERT_EQ(::mkfifo(outbox.c_str(), 0600), 0);
  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer and hang the test here.
  const int reader = ::open(outbox.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  {
    FileAnalyticsSink sink(folder_);
    Analytics::SetSink(&sink);
    Analytics::Initialize();
  }
  char byte;
  // With no data, read gives 0 when no writer has the pipe open and -1 when one does; both pass. A
  // written byte would stay in the pipe while the reader is open and give 1.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the pipe";
  ::close(reader);
  EXPECT_EQ(log.Count(LogType::Error, "FIFO"), 1);
}

}  // namespace
