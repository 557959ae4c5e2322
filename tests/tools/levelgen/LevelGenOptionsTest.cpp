// cyclone-levelgen's design options: each changes what it says in the
// written level (read back through the game's own reader and city check, so
// every case is also a level the game loads without a problem), a bad value
// is refused naming the option, a combination that cannot be made is
// refused with the reason, and a power range the city cannot have is
// written with a warning that says how to get it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "content/levels/CityCheck.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tools/levelgen/LevelGenCommand.hpp"
#include "tools/levelgen/SizeClasses.hpp"

using Content::LevelFile;
using LevelGen::LevelGenCommand;

namespace {

// Drives the command with tables of cases: each test puts a fixed seed, and where needed a size,
// in front of a case's own arguments, runs them through Levelgen and looks at the exit code and
// the two streams. Successful runs go on to ReadBack, which parses the printed level and turns
// reported problems into test failures, and then to checks on the parsed city. Code 2 marks a bad
// value and 1 a combination that cannot be built, both with an empty standard output; a power
// range that is not met still gives code 0 and a level, plus a warning.
struct Outcome {
  int code;
  std::string out, err;
};

Outcome Levelgen(std::vector<std::string> args) {
  Platform::CapturingLogSink log;
  std::ostringstream out, err;
  const int code = LevelGenCommand::Main(args, out, err);
  return {code, out.str(), err.str()};
}

// Labels failure messages with the case's arguments. The space after the last one separates the
// label from whatever is streamed next.
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& a : args) text += a + " ";
  return text;
}

// The written level as the game reads it; every problem the reader or the
// city check reports is a failure.
std::optional<LevelFile> ReadBack(const std::string& text, const std::string& what) {
  Content::ContentReport report;
  Content::ContentReader reader("levels/Generated.json", report);
  std::optional<LevelFile> level = LevelFile::Parse("Generated", text, reader);
  // Reports the problems before looking at the result, so a level that fails to parse still shows
  // why. ADD_FAILURE does not stop the test; the caller has to assert that a level came back.
  for (const auto& p : report.problems()) ADD_FAILURE() << what << ": " << p.Text();
  if (!level) return level;
  for (const auto& p :
       Content::CityCheck::Problems(level->city, Content::GameSettingsFile::Fallback())) {
    ADD_FAILURE() << what << ": " << p.Text();
  }
  return level;
}

// Every building stands inside a block of the street grid the lengths
// describe (block side, street between blocks, street along the walls),
// centred on the origin; so nothing stands in a street.
void ExpectGrid(const LevelFile& level, float block, float street, float margin,
                const std::string& what) {
  const auto& city = level.city;
  const float pitch = block + street;
  for (float side : {city.groundSize.x, city.groundSize.y}) {
    // A side holds n blocks, the n - 1 streets between them and a margin at both ends, so adding
    // one street makes the rest a whole number of pitches. With block 24, street 8 and margin 8, a
    // side of 168 gives (168 - 16 + 8) / 32 = 5 blocks. The exact comparison works because the
    // lengths are whole half metres, which floats hold without rounding.
    const float blocks = (side - 2 * margin + street) / pitch;
    EXPECT_EQ(blocks, std::round(blocks)) << what << ": a ground side of " << side;
  }
  // Measures from the near edge of the first block, finds the pitch the low end falls in, and
  // requires the high end to stay within that pitch's block. With pitch 32 and block 24, a low end
  // at 33 is in cell 1, so the high end may reach 56. A low end at 28 is in the street after cell
  // 0 and fails, as the limit there is 24. A negative offset lies in the street along the wall.
  auto inBlock = [&](float lo, float hi, float groundSide) {
    const float offset = lo - (-groundSide / 2 + margin);
    const float cell = std::floor(offset / pitch);
    return offset >= 0 && hi - (-groundSide / 2 + margin) <= cell * pitch + block;
  };
  // A position is the building's centre, so half the size on either side gives its edges. The
  // ground size has only two axes: its y is the depth along the world's z.
  for (const auto& b : city.buildings) {
    EXPECT_TRUE(
        inBlock(b.position.x - b.size.x / 2, b.position.x + b.size.x / 2, city.groundSize.x) &&
        inBlock(b.position.z - b.size.z / 2, b.position.z + b.size.z / 2, city.groundSize.y))
        << what << ": a building at " << b.position.x << ", " << b.position.z
        << " stands in a street";
  }
}

// Gives the index of the building's type in the list of class names, matched by exact spelling,
// capitals included. An unknown type gives the length of the list, so a caller must check the
// result before using it as an index.
size_t ClassOf(const Content::CityLayout::Building& b) {
  return static_cast<size_t>(
      std::find(LevelGen::kSizeClassNames.begin(), LevelGen::kSizeClassNames.end(), b.type) -
      LevelGen::kSizeClassNames.begin());
}

// Collecting into a set lets a test compare the exact choice of classes, so a class that is
// missing fails just as an unwanted one does.
std::set<std::string> Types(const LevelFile& level) {
  std::set<std::string> types;
  for (const auto& b : level.city.buildings) types.insert(b.type);
  return types;
}

// Every building's size is within the bounds of its class.
void ExpectSizesWithinClasses(const LevelFile& level, const std::string& what) {
  for (const auto& b : level.city.buildings) {
    const size_t c = ClassOf(b);
    // Must stay an ASSERT, because the index is used on the next line. It leaves only this helper;
    // the calling test goes on.
    ASSERT_LT(c, LevelGen::kSizeClassCount) << what << ": " << b.type;
    const auto& shape = LevelGen::kSizeClassShapes[c];
    // The class bounds are kept in half metres while building sizes are in metres, hence the
    // doubling: a width of 7.5 m is compared as 15.
    for (float footprint : {b.size.x, b.size.z}) {
      EXPECT_GE(2 * footprint, shape.footprintMin) << what << ": " << b.type;
      EXPECT_LE(2 * footprint, shape.footprintMax) << what << ": " << b.type;
    }
    EXPECT_GE(2 * b.size.y, shape.heightMin) << what << ": " << b.type;
    EXPECT_LE(2 * b.size.y, shape.heightMax) << what << ": " << b.type;
  }
}

// Compares exactly, so a channel must survive being parsed, written and read back without
// drifting. The options take no alpha, and the level has to come out opaque.
void ExpectColour(const Platform::Color& c, float r, float g, float b, const std::string& what) {
  EXPECT_EQ(c.r, r) << what;
  EXPECT_EQ(c.g, g) << what;
  EXPECT_EQ(c.b, b) << what;
  EXPECT_EQ(c.a, 1.0f) << what;
}

}  // namespace

TEST(LevelGenOptionsTest, EachOptionChangesWhatItSaysInTheWrittenLevel) {
  using Check = std::function<void(const LevelFile&, const std::string&)>;
  struct Case {
    std::vector<std::string> args;
    Check check;
  };
  const Case cases[] = {
      {{},
       [](const LevelFile& l, const std::string& w) {
         // With no design options the city has blocks of 24 m, streets of 8 m, a street of the
         // same 8 m along the walls, and walls 3 m high.
         ExpectGrid(l, 24, 8, 8, w);
         EXPECT_EQ(l.city.wallHeight, 3) << w;
         ExpectSizesWithinClasses(l, w);
       }},
      {{"--buildings", "57"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_EQ(l.city.buildings.size(), 57u) << w;
         EXPECT_EQ(l.BuildingCount, 57) << w;
       }},
      {{"--buildings", "1"},
       [](const LevelFile& l, const std::string& w) {
         // Has to be an ASSERT, since the next check reads the first building.
         ASSERT_EQ(l.city.buildings.size(), 1u) << w;
         EXPECT_LE(l.city.buildings[0].power, 10) << w;
       }},
      {{"--buildings", "1000", "--sizes", "xsmall"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_EQ(l.city.buildings.size(), 1000u) << w;
       }},
      {{"--sizes", "small,large"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_EQ(Types(l), (std::set<std::string>{"Small", "Large"})) << w;
         ExpectSizesWithinClasses(l, w);
       }},
      // No houses: the smallest class allowed stands beside the square and
      // breaks with the new tornado's power.
      {{"--sizes", "medium:1,xxlarge:3", "--pieces", "3000"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_EQ(Types(l), (std::set<std::string>{"Medium", "XXLarge"})) << w;
         size_t towers = 0;
         for (const auto& b : l.city.buildings) towers += b.type == "XXLarge";
         // The classes are weighted 1 to 3, so one stray tower is not enough to show that the
         // weights are used; a city of this size has to hold more than ten.
         EXPECT_GT(towers, 10u) << w;
         ExpectSizesWithinClasses(l, w);
       }},
      {{"--block", "40", "--street", "12"},
       [](const LevelFile& l, const std::string& w) { ExpectGrid(l, 40, 12, 12, w); }},
      {{"--block", "16", "--street", "4.5", "--sizes", "xsmall,small,medium,large"},
       [](const LevelFile& l, const std::string& w) {
         // The street along the walls keeps its 7 m for the start.
         ExpectGrid(l, 16, 4.5f, 7, w);
         // The start is in the middle of the street along the wall: half of 7 m is 3.5 m in from
         // the edge at negative z. The start therefore moves with the margin, as the --wall-margin
         // case checks with 10 m for a margin of 20.
         EXPECT_EQ(l.city.tornadoStart.z, -l.city.groundSize.y / 2 + 3.5f) << w;
         ExpectSizesWithinClasses(l, w);
       }},
      {{"--wall-margin", "20"},
       [](const LevelFile& l, const std::string& w) {
         ExpectGrid(l, 24, 8, 20, w);
         // Nothing within the street along the walls (and a lot's 1 m).
         for (const auto& b : l.city.buildings) {
           // The distance from the wall to the building's near face: half the ground, less the
           // centre's distance from the origin, less half the building. Taking the absolute value
           // covers both opposite walls at once, and 21 is the 20 m margin plus the lot's 1 m.
           EXPECT_GE(l.city.groundSize.x / 2 - std::abs(b.position.x) - b.size.x / 2, 21) << w;
           EXPECT_GE(l.city.groundSize.y / 2 - std::abs(b.position.z) - b.size.z / 2, 21) << w;
         }
         EXPECT_EQ(l.city.tornadoStart.z, -l.city.groundSize.y / 2 + 10) << w;
       }},
      {{"--wall-height", "6.5"},
       [](const LevelFile& l, const std::string& w) { EXPECT_EQ(l.city.wallHeight, 6.5f) << w; }},
      {{"--fog-color", "0.2", "0.4", "0.6", "--fog-density", "0.03"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_TRUE(l.useFog) << w;
         EXPECT_EQ(l.fogSettings.fogMode, Platform::FogMode::Exponential) << w;
         EXPECT_EQ(l.fogSettings.fogDensity, 0.03f) << w;
         ExpectColour(l.fogSettings.fogColor, 0.2f, 0.4f, 0.6f, w);
       }},
      // The preset's other fog values stay: mist's linear fog from 25 m.
      {{"--look", "mist", "--fog-color", "1", "0", "0"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_TRUE(l.useFog) << w;
         EXPECT_EQ(l.fogSettings.fogMode, Platform::FogMode::Linear) << w;
         EXPECT_EQ(l.fogSettings.fogStartDistance, 25) << w;
         ExpectColour(l.fogSettings.fogColor, 1, 0, 0, w);
       }},
      {{"--look", "night", "--no-fog"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_FALSE(l.useFog) << w;
         // Removing the fog must leave the rest of the night look alone, so the dark flag stays.
         EXPECT_TRUE(l.IsDarkLevel) << w;
       }},
      // An override wins whatever its place on the line.
      {{"--sky", "0.1", "0.2", "0.3", "--look", "dusk"},
       [](const LevelFile& l, const std::string& w) {
         EXPECT_TRUE(l.changeSolidColor) << w;
         ExpectColour(l.cameraSolidColor, 0.1f, 0.2f, 0.3f, w);
         EXPECT_TRUE(l.useFog) << w;  // dusk's fog is kept
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--seed", "5"};
    // A level takes either a piece count or a building count, and giving both is refused. The
    // default of 1500 pieces is therefore added only when the case names neither.
    const bool sized = std::find(c.args.begin(), c.args.end(), "--buildings") != c.args.end() ||
                       std::find(c.args.begin(), c.args.end(), "--pieces") != c.args.end();
    if (!sized) args.insert(args.end(), {"--pieces", "1500"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string what = Joined(c.args);
    const Outcome run = Levelgen(args);
    // Without a level there is nothing to check, so a failure here ends the whole test and the
    // remaining cases do not run.
    ASSERT_EQ(run.code, 0) << what << run.err;
    const std::optional<LevelFile> level = ReadBack(run.out, what);
    ASSERT_TRUE(level) << what;
    c.check(*level, what);
  }
}

TEST(LevelGenOptionsTest, BadValuesAreRefusedNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The ranges are probed from just outside: 15.5 and 121 for a block of 16 to 120 m, 3.5 and 61
  // for a street of 4 to 60 m. 24.3 lies inside the range but is not a whole half metre.
  const Case cases[] = {
      {{"--buildings", "0"}, "--buildings is 1 to 1000 (the most a city may have), not 0"},
      {{"--buildings", "1001"}, "--buildings is 1 to 1000"},
      {{"--buildings", "many"}, "--buildings expects a number, not 'many'"},
      {{"--buildings", "10", "--pieces", "10"}, "--pieces and --buildings: give one of them"},
      {{"--sizes", "huge"}, "--sizes: 'huge' is not a size class; the classes are xsmall"},
      {{"--sizes", "small,"}, "--sizes: '' is not a size class"},
      {{"--sizes", ""}, "--sizes: '' is not a size class"},
      {{"--sizes", "small,Small"}, "--sizes names small twice"},
      {{"--sizes", "small:0"}, "--sizes: the weight of small is a whole number from 1 to 1000"},
      {{"--sizes", "small:2x"}, "--sizes: the weight of small is a whole number"},
      {{"--sizes"}, "--sizes needs a value"},
      {{"--block", "15.5"},
       "--block is 16 to 120 m in whole half metres (such as 24 or 30.5), "
       "not 15.5"},
      {{"--block", "24.3"}, "--block is 16 to 120 m in whole half metres"},
      {{"--block", "121"}, "--block is 16 to 120 m"},
      {{"--block", "nan"}, "--block expects a finite number"},
      {{"--street", "3.5"}, "--street is 4 to 60 m in whole half metres"},
      {{"--street", "61"}, "--street is 4 to 60 m"},
      {{"--wall-margin", "6.5"}, "--wall-margin is 7 to 60 m in whole half metres"},
      {{"--wall-height", "0"}, "--wall-height is 1 to 100 m, not 0"},
      {{"--wall-height", "1e9"}, "--wall-height is 1 to 100 m"},
      {{"--sky", "1", "1"}, "--sky needs a value"},
      {{"--sky", "255", "0", "0"},
       "--sky takes red, green and blue from 0 to 1 (the level files' colour range), not 255"},
      {{"--sky", "-0.1", "0", "0"}, "--sky takes red, green and blue from 0 to 1"},
      {{"--fog-color", "0.5", "0.5", "2"}, "--fog-color takes red, green and blue from 0 to 1"},
      {{"--fog-color", "0.5", "x", "0.5"}, "--fog-color expects a number, not 'x'"},
      {{"--fog-density", "0"}, "--fog-density is above 0 and at most 1"},
      {{"--fog-density", "1.5"}, "--fog-density is above 0 and at most 1"},
      {{"--fog-density", "-0.01"}, "--fog-density is above 0"},
      {{"--no-fog", "--fog-density", "0.01"}, "--no-fog with --fog-color or --fog-density"},
      {{"--fog-color", "1", "1", "1", "--no-fog"}, "--no-fog with --fog-color or --fog-density"},
      // What the line says comes back printable and short: no escape code
      // reaches the terminal, no huge argument floods it.
      {{"--sizes", "\x1b[2Jsmall"}, "--sizes: '\\x1b[2Jsmall' is not a size class"},
      {{"--block", std::string(100000, '9')}, "--block expects a number, not '999"},
      {{"--mix", std::string(100000, 'x')}, "--mix is one of houses, town, city, towers, not 'xxx"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--seed", "5"};
    const bool sized = std::find(c.args.begin(), c.args.end(), "--buildings") != c.args.end();
    // A size is supplied so that the refusal is about the option under test and not about a
    // missing size. It goes in front because some cases, such as --sizes alone or --sky with two
    // numbers, depend on the line ending right after them.
    if (!sized) args.insert(args.end(), {"--pieces", "500"});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Levelgen(args);
    EXPECT_EQ(run.code, 2) << Joined(c.args) << run.err;
    // Position 0 means the message has to open with the program's name and this error, not merely
    // contain it somewhere.
    EXPECT_EQ(run.err.find(std::string("cyclone-levelgen: ") + c.error), 0u)
        << Joined(c.args) << "\n"
        << run.err;
    EXPECT_EQ(run.out, "") << Joined(c.args);
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << Joined(c.args);
    // Limits the first line to fewer than 300 characters, even for an argument of 100000. A
    // message with no line break fails too, because find then returns the largest possible value.
    EXPECT_LT(run.err.find('\n'), 300u) << Joined(c.args);
  }
}

TEST(LevelGenOptionsTest, CombinationsThatCannotBeMadeSaySoInsteadOfGivingLess) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // Each case brings its own --pieces or --buildings, so only the seed is added below. A class
  // needs its greatest width plus 1 m on both sides: XLarge takes 15 + 2 = 17 m, which is why
  // blocks of 16 m are refused, and XXLarge takes 20 + 2 = 22 m.
  const Case cases[] = {
      {{"--buildings", "400", "--sizes", "xxlarge"},
       "400 buildings of these building sizes stand "},
      {{"--pieces", "20000", "--sizes", "xsmall"}, "20000 pieces of these building sizes take "},
      {{"--buildings", "400", "--ground", "200", "200"},
       "cannot fit 400 buildings on a 200 x 200 m ground"},
      {{"--pieces", "500", "--block", "20", "--sizes", "xxlarge"},
       "XXLarge buildings (up to 20 m wide, with 1 m free on each side) need blocks of 22 m or "
       "more, not 20 m: make the blocks larger or leave XXLarge out of the building sizes"},
      {{"--pieces", "500", "--block", "16", "--sizes", "small,xlarge"},
       "XLarge buildings (up to 15 m wide, with 1 m free on each side) need blocks of 17 m"},
      {{"--pieces", "500", "--block", "16", "--mix", "city"}, "XXLarge buildings"},
      // One Medium a block, with the widest streets.
      {{"--buildings", "480", "--sizes", "medium", "--block", "19.5", "--street", "60"},
       "m, more than the 2000 m a side may have: make the blocks or streets smaller"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--seed", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Levelgen(args);
    EXPECT_EQ(run.code, 1) << Joined(c.args) << run.err;
    // Searches anywhere in the text, unlike the test of bad values, because several of the
    // expected strings are taken from the middle of a longer message.
    EXPECT_NE(run.err.find(c.error), std::string::npos) << Joined(c.args) << "\n" << run.err;
    EXPECT_EQ(run.out, "") << Joined(c.args);
  }
}

namespace {

// Returns the lowest and highest power in the city. The starting values lie outside the expected
// powers, so the first building replaces both; a city without buildings would return them
// unchanged.
std::pair<std::int32_t, std::int32_t> PowerRange(const LevelFile& level) {
  std::int32_t lo = 1 << 30, hi = 0;
  for (const auto& b : level.city.buildings) {
    lo = std::min(lo, b.power);
    hi = std::max(hi, b.power);
  }
  return {lo, hi};
}

}  // namespace

TEST(LevelGenOptionsTest, APowerRangeTheCityCannotHaveIsWrittenWithAWarningThatSaysHowToGetIt) {
  struct Case {
    std::vector<std::string> args;
    const char* warning;  // empty: the range is met
  };
  const Case cases[] = {
      {{"--pieces", "800", "--power", "10", "40"},
       "cyclone-levelgen: warning: --power 10 40 asked for buildings of power 10 to 40, but the "
       "buildings of this city need 10 to 30: power 40 is for XLarge buildings, and a city of"},
      {{"--buildings", "12", "--power", "10", "50", "--mix", "city"},
       "a city of 12 buildings drew none; a bigger city has them (--buildings "},
      {{"--pieces", "100", "--power", "10", "90", "--ground", "200", "200"}, "(--pieces "},
      {{"--pieces", "300", "--sizes", "small", "--power", "10", "40"},
       "none of the building sizes it draws needs power 40 (the smallest takes MIN, so one size "
       "cannot rise to MAX); allow a larger size class with --sizes"},
      {{"--pieces", "4000", "--power", "10", "50", "--mix", "city"}, ""},
      // The town mix has no XXLarge: the top of the range goes to XLarge,
      // which a city of this size draws.
      {{"--pieces", "4000", "--power", "10", "40"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--seed", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string what = Joined(c.args);
    const Outcome run = Levelgen(args);
    ASSERT_EQ(run.code, 0) << what << run.err;
    const std::optional<LevelFile> level = ReadBack(run.out, what);
    ASSERT_TRUE(level) << what;
    if (std::string(c.warning).empty()) {
      EXPECT_EQ(run.err.find("warning"), std::string::npos) << what << run.err;
      continue;
    }
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << what << "\n" << run.err;
    // The bigger city offered does have the top of the range.
    std::smatch m;
    // Picks the suggested option and its number out of the warning, so that the advice itself can
    // be tried. A warning that suggests a larger size class instead has no such pair, and the case
    // ends here.
    if (!std::regex_search(run.err, m, std::regex("\\((--pieces|--buildings) (\\d+)"))) continue;
    std::vector<std::string> bigger{"--seed", "1"};
    // Rebuilds the case's arguments with the suggested size in place of its own. For --pieces 100
    // --power 10 90 --ground 200 200 and a suggestion of N pieces, the result is --pieces N
    // --power 10 90. The extra steps of the index skip the old values: one after the size option,
    // two after --ground.
    for (size_t i = 0; i < c.args.size(); ++i) {
      if (c.args[i] == m[1]) {
        bigger.insert(bigger.end(), {m[1], m[2]});
        ++i;
      } else if (c.args[i] == "--ground") {
        i += 2;  // the suggestion is for a ground made to fit
      } else {
        bigger.push_back(c.args[i]);
      }
    }
    const Outcome again = Levelgen(bigger);
    ASSERT_EQ(again.code, 0) << Joined(bigger) << again.err;
    EXPECT_EQ(again.err.find("warning"), std::string::npos) << Joined(bigger) << again.err;
    const std::optional<LevelFile> grown = ReadBack(again.out, Joined(bigger));
    ASSERT_TRUE(grown);
    // Every case here passes --power, so the search finds it; MIN is the argument after it and MAX
    // the second one. For --power 10 90 the strongest building of the larger city must need
    // exactly 90.
    const auto power = std::find(c.args.begin(), c.args.end(), "--power");
    EXPECT_EQ(PowerRange(*grown).second, std::stoi(*(power + 2))) << Joined(bigger);
  }
}
