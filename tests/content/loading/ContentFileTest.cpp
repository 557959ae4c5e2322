// Content files the content folder should not hold: far too large (sparse
// files of any size cost no disk, so the size must be checked before a byte
// is read), FIFOs that would block the reader for ever, folders. Each is
// refused with a clear message, for every kind of content file, and the
// game goes on with what it has.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelListFile.hpp"
#include "content/loading/ContentFile.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tests/base/TempContentFolder.hpp"

using Content::ContentFile;
using Content::ContentReport;

namespace {

struct Kind {
  const char* file;  // in the content folder
  std::uintmax_t limit;
  // Loads the file as the game does; the problems go to the report.
  void (*load)(ContentReport& report);
};

const Kind kKinds[] = {
    {"levels/Test.json", ContentFile::kMaxLevelBytes,
     [](ContentReport& report) {
       bool exists = false;
       EXPECT_FALSE(Content::LevelFile::Load("Test", report, exists).has_value());
       EXPECT_TRUE(exists) << "a refused file is there, only unusable";
     }},
    {"levels/levelLists.json", ContentFile::kMaxLevelListBytes,
     [](ContentReport& report) { Content::LevelListFile::Load(report); }},
    {"settings/GameSettings.json", ContentFile::kMaxSettingsBytes,
     [](ContentReport& report) { Content::GameSettingsFile::Load(report); }},
};

// A file of `bytes` bytes that takes no disk: nothing is written.
void MakeSparse(const std::filesystem::path& file, std::uintmax_t bytes) {
  std::filesystem::create_directories(file.parent_path());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes)), 0);
  ::close(fd);
}

std::string Problems(const ContentReport& report) {
  std::string all;
  for (const auto& p : report.problems()) all += p.Text() + "\n";
  return all;
}

}  // namespace

TEST(ContentFileTest, AFileLargerThanItsKindMayBeIsRefusedUnread) {
  for (const Kind& kind : kKinds) {
    // One byte over the limit, and a 40 GB file (which would abort a
    // reader that allocates first).
    for (std::uintmax_t bytes : {kind.limit + 1, std::uintmax_t{40} << 30}) {
      SCOPED_TRACE(std::string(kind.file) + " of " + std::to_string(bytes));
      Platform::CapturingLogSink log;
      TestSupport::TempContentFolder folder;
      MakeSparse(folder.root() / kind.file, bytes);
      ContentReport report;
      kind.load(report);
      EXPECT_TRUE(report.Mentions(std::string(kind.file) + ": the file is " +
                                  std::to_string(bytes) + " bytes, more than the "))
          << Problems(report);
      EXPECT_TRUE(report.Mentions("a file of its kind may have (see content/README.md)"));
    }
  }
}

TEST(ContentFileTest, AFileAtItsLimitIsRead) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.file);
    TestSupport::TempContentFolder folder;
    // A JSON object padded with spaces to exactly the limit.
    std::string text = "{}";
    text.resize(kind.limit, ' ');
    folder.Write(kind.file, text);
    const std::string path(kind.file);
    const ContentFile::Result read = ContentFile::Read(path.substr(0, path.size() - 5), kind.limit);
    EXPECT_EQ(read.outcome, ContentFile::Outcome::Read) << read.problem;
    EXPECT_EQ(read.text.size(), kind.limit);
  }
}

TEST(ContentFileTest, FifosAndFoldersAreRefusedWithoutWaiting) {
  for (const Kind& kind : kKinds) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(kind.file) + (fifo ? " as a FIFO" : " as a folder"));
      Platform::CapturingLogSink log;
      TestSupport::TempContentFolder folder;
      const auto file = folder.root() / kind.file;
      std::filesystem::create_directories(file.parent_path());
      if (fifo) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      } else {
        std::filesystem::create_directory(file);
      }
      ContentReport report;
      kind.load(report);  // a blocking open would hang here for ever
      EXPECT_TRUE(report.Mentions(std::string(kind.file) + ": it is not a plain file (" +
                                  (fifo ? "a FIFO" : "a folder") +
                                  "); content files are plain files"))
          << Problems(report);
    }
  }
}

TEST(ContentFileTest, AMissingFileIsMissingAndTheTextExtensionStillCounts) {
  TestSupport::TempContentFolder folder;
  EXPECT_EQ(ContentFile::Read("levels/Nowhere", 100).outcome, ContentFile::Outcome::Missing);
  folder.Write("levels/Plain.txt", "{}");
  const ContentFile::Result read = ContentFile::Read("levels/Plain", 100);
  EXPECT_EQ(read.outcome, ContentFile::Outcome::Read);
  EXPECT_EQ(read.text, "{}");
}
