// OutputFile: the one way the game opens a file to write. Regular files are
// written; whatever else a machine puts in their place is refused at once
// with a message naming it, and left as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/OutputFile.hpp"
#include "support/TempFolder.hpp"

using Platform::OutputFile;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(OutputFileTest, AppendsAddsAndReplaceStartsEmpty) {
  TestSupport::TempFolder folder("cyclone-output");
  const fs::path file = folder / "out.txt";
  std::string error;
  // Each pass opens the file anew, and the OutputFile of the pass before has gone out of scope.
  // The first opening has to create the file, the second has to keep "one".
  for (const char* line : {"one\n", "two\n"}) {
    OutputFile out =
        OutputFile::Open(file, OutputFile::Mode::Append, OutputFile::Links::Refuse, error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out.Write(line, error)) << error;
  }
  EXPECT_EQ(Read(file), "one\ntwo\n");
  {
    // The new text is shorter than the old on purpose: without truncation the file would read
    // "new\ntwo\n".
    OutputFile out =
        OutputFile::Open(file, OutputFile::Mode::Replace, OutputFile::Links::Refuse, error);
    ASSERT_TRUE(out.Write("new", error)) << error;
    EXPECT_TRUE(out.Close(error));
  }
  EXPECT_EQ(Read(file), "new");
  OutputFile probe =
      OutputFile::Open(file, OutputFile::Mode::Probe, OutputFile::Links::Refuse, error);
  EXPECT_TRUE(probe);
  probe.Close();
  EXPECT_EQ(Read(file), "new") << "a probe keeps what is there";
}

TEST(OutputFileTest, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
  // `make` puts the obstacle at `file`, with `elsewhere` as a spare path for a link's target;
  // `says` is a part of the expected message.
  struct Case {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& elsewhere);
    OutputFile::Links links;
    const char* says;
  };
  // A plain blocking open of a FIFO for writing waits until a reader comes, so this case would
  // hang if the opening were done that way.
  const Case cases[] = {
      {"FIFO without a reader",
       [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       OutputFile::Links::Follow, "is a FIFO, not a regular file"},
      {"folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); },
       OutputFile::Links::Follow, "is a folder"},
      {"link to /dev/null, followed",
       [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/null", f); },
       OutputFile::Links::Follow, "is a character device"},
      {"link to /dev/zero, refused",
       [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); },
       OutputFile::Links::Refuse, "is a symbolic link"},
      {"link to a file, refused",
       [](const fs::path& f, const fs::path& elsewhere) {
         // The temporary stream closes at the end of the statement, so the text is in the file
         // before the link to it exists.
         std::ofstream(elsewhere) << "keep me";
         fs::create_symlink(elsewhere, f);
       },
       OutputFile::Links::Refuse, "is a symbolic link"},
      {"missing folder", [](const fs::path&, const fs::path&) {}, OutputFile::Links::Refuse,
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TempFolder folder("cyclone-output");
    const fs::path file =
        std::string(c.name) == "missing folder" ? folder / "gone" / "out.png" : folder / "out.png";
    c.make(file, folder / "elsewhere");
    // The modes meet the same obstacle in turn. If one of them replaced it with a regular file,
    // the next would open it and fail the test.
    for (OutputFile::Mode mode :
         {OutputFile::Mode::Append, OutputFile::Mode::Replace, OutputFile::Mode::Probe}) {
      std::string error;
      OutputFile out = OutputFile::Open(file, mode, c.links, error);
      EXPECT_FALSE(out);
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    // Only the case that links to a file creates this one. Its text shows that nothing was
    // truncated or written through the refused link.
    if (fs::exists(folder / "elsewhere")) {
      EXPECT_EQ(Read(folder / "elsewhere"), "keep me");
    }
  }
}

TEST(OutputFileTest, AFollowedLinkToARegularFileIsWritten) {
  TestSupport::TempFolder folder("cyclone-output");
  std::ofstream(folder / "target") << "old";
  fs::create_symlink(folder / "target", folder / "link");
  std::string error;
  OutputFile out = OutputFile::Open(folder / "link", OutputFile::Mode::Replace,
                                    OutputFile::Links::Follow, error);
  ASSERT_TRUE(out) << error;
  ASSERT_TRUE(out.Write("new", error));
  out.Close();
  // Reads the target, not the link: had the link itself been replaced by a new file, "old" would
  // still be here.
  EXPECT_EQ(Read(folder / "target"), "new");
}

}  // namespace
