/*
 * Checks the command-line parser, mostly through tables of argument lists that are each parsed on
 * their own. A parse yields either options or an error text, and the tables of bad arguments
 * compare that text in full, so rewording a message means changing its row here. The usage text is
 * searched as well, so that the options and limits it names stay in step with what the parser
 * accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.hpp"

using App::CommandLine;

TEST(CommandLineTest, GoodArguments) {
  // The level count comes with --autoplay because the parser refuses it alone, and 7 differs from
  // the default 3, so a value that was never read would show.
  auto r =
      CommandLine::Parse({"--headless", "--autoplay", "--levels", "7", "--data-dir", "/tmp/x"});
  // Stops the test here, since the lines below dereference the options and an empty optional must
  // not be read.
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_TRUE(r.options->autoplay);
  EXPECT_EQ(r.options->levels, 7);
  EXPECT_EQ(r.options->dataDir, "/tmp/x");
  // 0 stands for no --frames given; it cannot be typed, as the parser takes 1 and up.
  EXPECT_EQ(r.options->frames, 0);
  EXPECT_TRUE(r.options->contentDir.empty());

  // A value with a space is one argument and must arrive whole, and the option after it must still
  // be read.
  auto content = CommandLine::Parse({"--content", "my levels", "--headless"});
  ASSERT_TRUE(content.options) << content.error;
  EXPECT_EQ(content.options->contentDir, "my levels");
  EXPECT_TRUE(content.options->headless);

  auto defaults = CommandLine::Parse({});
  ASSERT_TRUE(defaults.options);
  EXPECT_FALSE(defaults.options->headless);
  EXPECT_FALSE(defaults.options->autoplay);
  // The default of 3 stands even without --autoplay; only a typed --levels asks for it.
  EXPECT_EQ(defaults.options->levels, 3);
  EXPECT_TRUE(defaults.options->dataDir.empty());
}

TEST(CommandLineTest, TheUsageNamesEveryOption) {
  const std::string usage = CommandLine::Usage();
  // Besides the options, the usage must show the content folder built into the program and the
  // meaning of exit code 3.
  for (const char* option :
       {"--headless", "--autoplay", "--levels N", "--frames N", "--data-dir DIR", "--content DIR",
        "--help", CYCLONE_CONTENT_DIR, "3 the content has no level to play"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineTest, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // An option where a value belongs counts as a missing value: "--levels --headless" needs a
  // number. A negative number is still taken as the value, so "--frames -5" gets the range
  // message. "2x" checks that digits followed by anything else are refused rather than read as 2.
  const Case cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"headless"}, "unknown argument 'headless'"},
      {{"--autoplay", "--levels"}, "--levels needs a number"},
      {{"--autoplay", "--levels", "--headless"}, "--levels needs a number"},
      {{"--autoplay", "--levels", "three"},
       "--levels expects a whole number from 1 to 10000, got 'three'"},
      {{"--autoplay", "--levels", "0"}, "--levels expects a whole number from 1 to 10000, got '0'"},
      {{"--autoplay", "--levels", "2x"},
       "--levels expects a whole number from 1 to 10000, got '2x'"},
      {{"--autoplay", "--levels", "99999"},
       "--levels expects a whole number from 1 to 10000, got '99999'"},
      {{"--frames", "-5"}, "--frames expects a whole number from 1 to 2147483647, got '-5'"},
      {{"--levels", "2"}, "--levels needs --autoplay (without it nobody plays the levels)"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--content"}, "--content needs a folder"},
      {{"--content", "--headless"}, "--content needs a folder"},
      {{"--content", ""}, "--content needs a folder"},
  };
  for (const Case& c : cases) {
    auto r = CommandLine::Parse(c.arguments);
    // The expected message doubles as the label that tells which row failed.
    EXPECT_FALSE(r.options) << c.error;
    EXPECT_EQ(r.error, c.error);
  }
}

// Each documented limit is taken at its value and refused one past it, at
// both ends (an off-by-one here refused the highest documented value).
TEST(CommandLineTest, NumbersAreTakenUpToTheirDocumentedLimitsAndNoFurther) {
  struct Case {
    std::vector<std::string> arguments;
    bool accepted;
  };
  // 2147483647 is the largest 32-bit signed int, so the row one past it also checks that the
  // parser does not wrap round. The refused sizes break one side at a time, which shows that width
  // and height are both checked at both ends.
  const Case cases[] = {
      {{"--autoplay", "--levels", "1"}, true},
      {{"--autoplay", "--levels", "10000"}, true},
      {{"--autoplay", "--levels", "0"}, false},
      {{"--autoplay", "--levels", "10001"}, false},
      {{"--frames", "1"}, true},
      {{"--frames", "2147483647"}, true},
      {{"--frames", "0"}, false},
      {{"--frames", "2147483648"}, false},
      {{"--size", "64x64"}, true},
      {{"--size", "16384x16384"}, true},
      {{"--size", "63x960"}, false},
      {{"--size", "540x63"}, false},
      {{"--size", "16385x960"}, false},
      {{"--size", "540x16385"}, false},
  };
  for (const Case& c : cases) {
    const auto r = CommandLine::Parse(c.arguments);
    std::string line;
    for (const auto& a : c.arguments) line += a + " ";
    // A failed row does not end the loop, so one run shows all the limits that are off.
    EXPECT_EQ(r.options.has_value(), c.accepted) << line << r.error;
    // Refused rows have no options to read. Skipping them also keeps std::stoi below away from
    // 2147483648, which would make it throw.
    if (!r.options) continue;
    // In these rows the number is the third argument, after --autoplay and --levels; in the others
    // it is the second.
    if (c.arguments[0] == "--autoplay") {
      EXPECT_EQ(r.options->levels, std::stoi(c.arguments[2]));
    }
    if (c.arguments[0] == "--frames") {
      EXPECT_EQ(r.options->frames, std::stoi(c.arguments[1]));
    }
    if (c.arguments[0] == "--size") {
      // Rebuilds the typed form from the parsed numbers, so accepted rows must be written without
      // leading zeros.
      EXPECT_EQ(
          std::to_string(r.options->windowWidth) + "x" + std::to_string(r.options->windowHeight),
          c.arguments[1]);
    }
  }
  // The usage names the same limits the parser holds.
  const std::string usage = CommandLine::Usage();
  EXPECT_NE(usage.find("1-10000"), std::string::npos);
  EXPECT_NE(usage.find("1-2147483647"), std::string::npos);
  EXPECT_NE(usage.find("64-16384"), std::string::npos);
}

TEST(CommandLineTest, WindowOptions) {
  // The two sides differ, so a mix-up of width and height would fail here, which the square sizes
  // accepted in the limits test cannot show.
  auto r = CommandLine::Parse({"--size", "720x1280", "--fullscreen", "--screenshot", "/tmp/s.png",
                               "--frames", "90", "--font", "/tmp/f.ttf"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->windowWidth, 720);
  EXPECT_EQ(r.options->windowHeight, 1280);
  EXPECT_TRUE(r.options->fullscreen);
  EXPECT_EQ(r.options->screenshot, "/tmp/s.png");
  EXPECT_EQ(r.options->fontFile, "/tmp/f.ttf");
  auto defaults = CommandLine::Parse({});
  ASSERT_TRUE(defaults.options);
  // The same 540 x 960 that WindowSettings starts with; the two are written separately, so a
  // change to one needs the other.
  EXPECT_EQ(defaults.options->windowWidth, 540);
  EXPECT_EQ(defaults.options->windowHeight, 960);
  EXPECT_FALSE(defaults.options->fullscreen);
  EXPECT_TRUE(defaults.options->screenshot.empty());

  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // The size has to be exactly two numbers around one x: a missing side, a third number and a side
  // too large for 32 bits all end in the same message, which quotes the argument as typed. An
  // empty file name counts as a missing one.
  const Case cases[] = {
      {{"--size"}, "--size needs a size such as 540x960"},
      {{"--size", "540"}, "--size expects WIDTHxHEIGHT, each 64 to 16384, got '540'"},
      {{"--size", "540x"}, "--size expects WIDTHxHEIGHT, each 64 to 16384, got '540x'"},
      {{"--size", "x960"}, "--size expects WIDTHxHEIGHT, each 64 to 16384, got 'x960'"},
      {{"--size", "10x960"}, "--size expects WIDTHxHEIGHT, each 64 to 16384, got '10x960'"},
      {{"--size", "540x960x2"}, "--size expects WIDTHxHEIGHT, each 64 to 16384, got '540x960x2'"},
      {{"--size", "99999999999x960"},
       "--size expects WIDTHxHEIGHT, each 64 to 16384, got '99999999999x960'"},
      {{"--screenshot"}, "--screenshot needs a file"},
      {{"--font", ""}, "--font needs a file"},
      {{"--headless", "--screenshot", "a.png"},
       "--screenshot needs a window; leave out --headless"},
  };
  for (const Case& c : cases) {
    auto parsed = CommandLine::Parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

// The view from above: taken with the options a designer gives it for a
// picture of one level, off by default, and refused where there is no view
// (headless) or nothing is played (--check).
TEST(CommandLineTest, OverviewIsAWindowViewOfAPlayedLevel) {
  // No --autoplay here: the view from above also works for a level nobody plays automatically.
  auto picture = CommandLine::Parse({"--overview", "--screenshot", "docs/overview.png", "--level",
                                     "Megalopolis", "--content", "/tmp/mine", "--size", "960x960"});
  ASSERT_TRUE(picture.options) << picture.error;
  EXPECT_TRUE(picture.options->overview);
  EXPECT_EQ(picture.options->screenshot, "docs/overview.png");
  EXPECT_EQ(picture.options->levelName, "Megalopolis");
  EXPECT_EQ(picture.options->contentDir, "/tmp/mine");
  auto played = CommandLine::Parse({"--autoplay", "--overview", "--watch"});
  ASSERT_TRUE(played.options) << played.error;
  EXPECT_TRUE(played.options->overview);
  EXPECT_TRUE(played.options->autoplay);
  // Dereferenced without a check, which relies on an empty argument list parsing, as GoodArguments
  // asserts.
  EXPECT_FALSE(CommandLine::Parse({}).options->overview);

  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  };
  // --headless is tried before and after --overview, as the refusal must not depend on their
  // order. In the last row --overview takes no value, so the "1" is judged as an argument of its
  // own.
  const Case cases[] = {
      {{"--headless", "--overview"}, "--overview is a view in the window; leave out --headless"},
      {{"--overview", "--headless", "--autoplay"},
       "--overview is a view in the window; leave out --headless"},
      {{"--check", "--overview"},
       "--check only loads the content; it plays nothing (leave out --autoplay, --input, "
       "--screenshot, --watch, --level and --overview)"},
      {{"--overview", "1"}, "unknown argument '1'"},
  };
  for (const Case& c : cases) {
    auto parsed = CommandLine::Parse(c.arguments);
    EXPECT_FALSE(parsed.options) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
  // The second phrase is the usage's description of the O key; rewording it there means changing
  // it here.
  const std::string usage = CommandLine::Usage();
  EXPECT_NE(usage.find("--overview"), std::string::npos);
  EXPECT_NE(usage.find("O switches between the play camera and the"), std::string::npos);
}
