// Field mapping of the saved records to compact JSON and back by overwriting,
// with outside text that is missing members, has extra ones, wrong types or
// is not JSON at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/storage/JsonSerializer.hpp"

using namespace Platform;

namespace {

// Shaped like the game's GameData; Level is declared before LastLevels,
// which is not alphabetical, so the order of the output is telling.
struct GameRecord {
  int Level = 7;
  std::vector<std::string> LastLevels{"old"};
  CYCLONE_JSON_FIELDS(GameRecord, Level, LastLevels)
};

// One field for each kind of value under test, with defaults that differ from the values the
// round-trip test writes.
class EveryType {
 public:
  bool Flag = false;
  float Ratio = 0.f;
  double Precise = 0.0;
  std::int64_t Big = 0;
  std::uint8_t Small = 0;
  std::string Name;
  std::vector<int> Ints;
  std::vector<std::vector<double>> Grid;

 private:
  // The mapping sits in the private part here and in the public part of GameRecord; the serializer
  // has to work with both.
  CYCLONE_JSON_FIELDS(EveryType, Flag, Ratio, Precise, Big, Small, Name, Ints, Grid)
};

static_assert(JsonSerializer::IsRecord<GameRecord>);
static_assert(!JsonSerializer::IsRecord<int>);

TEST(JsonSerializerTest, WritesCompactJsonInDeclarationOrder) {
  GameRecord game;
  game.Level = 3;
  game.LastLevels = {"_Level 1", "Say \"hi\""};
  EXPECT_EQ(JsonSerializer::Write(game), R"({"Level":3,"LastLevels":["_Level 1","Say \"hi\""]})");

  EveryType all;
  all.Flag = true;
  // Must come out as 0.1; widened to double first, it would show the digits of the float's
  // rounding error.
  all.Ratio = 0.1f;
  all.Precise = 0.25;
  all.Big = -9000000000;
  // An 8-bit field has to be written as a number, not as a character.
  all.Small = 255;
  all.Name = "Tornado";
  all.Ints = {1, -2};
  all.Grid = {{1.5}, {}};
  EXPECT_EQ(JsonSerializer::Write(all),
            R"({"Flag":true,"Ratio":0.1,"Precise":0.25,"Big":-9000000000,"Small":255,)"
            R"("Name":"Tornado","Ints":[1,-2],"Grid":[[1.5],[]]})");
}

TEST(JsonSerializerTest, EveryFieldTypeRoundTrips) {
  EveryType out;
  out.Flag = true;
  // A third has no exact binary or decimal form, so it only comes back equal if enough digits are
  // written.
  out.Ratio = 1.f / 3.f;
  out.Precise = 1.0 / 3.0;
  out.Big = INT64_MIN;
  out.Small = 200;
  out.Name = "ü\n\t\"";
  out.Ints = {INT32_MIN, 0, INT32_MAX};
  out.Grid = {{0.1, -2e300}, {}};

  EveryType in;
  CapturingLogSink log;
  auto result = JsonSerializer::ReadInto(JsonSerializer::Write(out), in);
  EXPECT_TRUE(result);
  EXPECT_EQ(result.fieldsSet, 8);
  // Comparing the texts covers every field at once but could miss digits lost in writing, since
  // both sides would lose the same ones. The direct comparisons below catch that.
  EXPECT_EQ(JsonSerializer::Write(in), JsonSerializer::Write(out));
  EXPECT_EQ(in.Ratio, out.Ratio);
  EXPECT_EQ(in.Precise, out.Precise);
  EXPECT_EQ(in.Big, out.Big);
  EXPECT_TRUE(log.entries.empty());
}

struct OverwriteCase {
  const char* name;
  const char* text;
  int level;                            // expected afterwards (starts at 7)
  std::vector<std::string> lastLevels;  // expected afterwards (starts {"old"})
  // Tells whether the text was a JSON object at all. A member of the wrong type leaves this true
  // and is named in `rejected` instead.
  bool ok;
  std::vector<std::string> rejected;
  // GoogleTest finds this function and prints the case by its name.
  friend void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }
};

// Numbers are judged by value, not spelling: 3.0 is taken as 3, while 2.5 and 1e12 leave Level at
// 7. An array with one bad element is refused whole, yet Level from the same text is still set. In
// TrailingGarbage a complete object comes first and still nothing is applied, so the whole text
// must parse before a field changes.
const OverwriteCase kOverwriteCases[] = {
    {"AllPresent", R"({"Level":5,"LastLevels":["a","b"]})", 5, {"a", "b"}, true, {}},
    {"AbsentMemberKeepsField", R"({"Level":5})", 5, {"old"}, true, {}},
    {"UnknownMemberIgnored", R"({"Gold":1,"LastLevels":[]})", 7, {}, true, {}},
    {"EmptyObject", "{}", 7, {"old"}, true, {}},
    {"StringForInt", R"({"Level":"5","LastLevels":["a"]})", 7, {"a"}, true, {"Level"}},
    {"NullForInt", R"({"Level":null})", 7, {"old"}, true, {"Level"}},
    {"BoolForInt", R"({"Level":true})", 7, {"old"}, true, {"Level"}},
    {"FractionForInt", R"({"Level":2.5})", 7, {"old"}, true, {"Level"}},
    {"WholeFloatForInt", R"({"Level":3.0})", 3, {"old"}, true, {}},
    {"ExponentOutOfInt32", R"({"Level":1e12})", 7, {"old"}, true, {"Level"}},
    {"IntegerOutOfInt32", R"({"Level":2147483648})", 7, {"old"}, true, {"Level"}},
    {"NegativeOutOfInt32", R"({"Level":-2147483649})", 7, {"old"}, true, {"Level"}},
    {"Int32Limits", R"({"Level":-2147483648})", INT32_MIN, {"old"}, true, {}},
    {"StringForArray", R"({"LastLevels":"a"})", 7, {"old"}, true, {"LastLevels"}},
    {"ArrayWithWrongElement",
     R"({"Level":1,"LastLevels":["a",2]})",
     1,
     {"old"},
     true,
     {"LastLevels"}},
    {"NotJson", R"({"Level":)", 7, {"old"}, false, {}},
    {"EmptyText", "", 7, {"old"}, false, {}},
    {"ArrayNotObject", "[1,2]", 7, {"old"}, false, {}},
    {"NumberNotObject", "5", 7, {"old"}, false, {}},
    {"TrailingGarbage", R"({"Level":5} x)", 7, {"old"}, false, {}},
};

class JsonOverwriteTest : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(JsonOverwriteTest, SetsPresentMembersAndReportsTheRest) {
  const OverwriteCase& c = GetParam();
  GameRecord game;
  CapturingLogSink log;
  // The third argument labels the source of the text; the error line has to repeat it beside the
  // type's name.
  auto result = JsonSerializer::ReadInto(c.text, game, "__ENTITY(GameData)#default");

  EXPECT_EQ(static_cast<bool>(result), c.ok);
  EXPECT_EQ(game.Level, c.level);
  EXPECT_EQ(game.LastLevels, c.lastLevels);
  EXPECT_EQ(result.rejected, c.rejected);

  if (!c.ok) {
    // ASSERT rather than EXPECT, because the lines below index the first log entry, which must
    // exist.
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("GameRecord")) << log.entries[0].message;
    EXPECT_TRUE(log.Contains("__ENTITY(GameData)#default")) << log.entries[0].message;
  } else {
    EXPECT_EQ(log.Count(LogType::Error), 0);
  }
  // Exactly one warning for each refused member. A member the record does not know gives none, as
  // UnknownMemberIgnored expects.
  ASSERT_EQ(log.Count(LogType::Warning), static_cast<int>(c.rejected.size()));
  for (const std::string& member : c.rejected) {
    // The warning words the expected type from the C++ field, down to the element type of a
    // vector.
    const std::string expected = member == "Level" ? "expected int" : "expected array of string";
    EXPECT_EQ(log.Count(LogType::Warning, "\"" + member + "\""), 1);
    EXPECT_EQ(log.Count(LogType::Warning, expected), 1) << log.entries.back().message;
  }
}

// Row names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JsonOverwriteTest, ::testing::ValuesIn(kOverwriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonSerializerTest, RangeAndKindChecksFollowTheFieldType) {
  // Starting values other than the defaults show that a refused member leaves its field alone.
  EveryType all;
  all.Small = 9;
  all.Ratio = 2.f;
  all.Flag = true;
  CapturingLogSink log;
  auto result = JsonSerializer::ReadInto(
      R"({"Small":256,"Ratio":1e300,"Flag":1,"Big":9223372036854775807,"Ints":[1,2.5]})", all);
  EXPECT_EQ(all.Small, 9);
  EXPECT_EQ(all.Ratio, 2.f);
  EXPECT_TRUE(all.Flag);
  EXPECT_EQ(all.Big, INT64_MAX);
  // The valid 1 before the 2.5 must not stay behind in the vector.
  EXPECT_TRUE(all.Ints.empty());
  // Rejected names follow the order of the field list, not of the text, where Small comes first.
  EXPECT_EQ(result.rejected, (std::vector<std::string>{"Flag", "Ratio", "Small", "Ints"}));
  EXPECT_TRUE(log.Contains("expected uint8"));
  EXPECT_TRUE(log.Contains("expected float"));
  EXPECT_TRUE(log.Contains("expected bool"));
}

}  // namespace
