// Content files are outside data: every problem must name the file, the
// member's JSON pointer and what was expected, and the field must keep the
// value the caller chose as default.
#include <gtest/gtest.h>

#include <string>

#include "content/loading/ContentReader.hpp"
#include "platform/core/Log.hpp"

using Content::ContentReader;
using Content::ContentReport;

namespace {

// GoogleTest makes a new fixture object for each test, so problems never carry over from one test
// to the next. The member order matters: the reader is constructed with the report and goes on
// writing to it, so the report must be declared first and outlive it.
class ContentReaderTest : public ::testing::Test {
 protected:
  Platform::CapturingLogSink log;
  ContentReport report;
  // The file name serves as the prefix of the messages here; the JSON itself is passed to Parse as
  // text.
  ContentReader reader{"levels/Test.json", report};
};

}  // namespace

TEST_F(ContentReaderTest, WrongTypesKeepTheDefaultAndSayWhatWasExpected) {
  // The members fail in different ways: "count" is a number but not a whole one, "tint" has too
  // few elements, and "at" has the right length with one wrong element.
  auto root = reader.Parse(R"({"flag": 1, "count": 2.5, "share": "half", "name": 7,
                               "tint": [1, 0], "at": [1, 2, "3"], "names": "A"})");
  ASSERT_TRUE(root);
  // The starting values are neither zero nor empty, so a reader that cleared its target before
  // refusing the value would be caught below.
  bool flag = true;
  std::int32_t count = 4;
  float share = 0.5f;
  std::string name = "x";
  Platform::Color tint = Platform::Color::white();
  Platform::Vector3 at{9, 9, 9};
  std::vector<std::string> names = {"keep"};
  EXPECT_FALSE(reader.Read(root, "flag", flag, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "count", count, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "share", share, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "name", name, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "tint", tint, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "at", at, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "names", names, ContentReader::Required));

  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(share, 0.5f);
  EXPECT_EQ(name, "x");
  EXPECT_EQ(tint, Platform::Color::white());
  EXPECT_EQ(at, Platform::Vector3(9, 9, 9));
  EXPECT_EQ(names, std::vector<std::string>{"keep"});

  const char* expected[] = {
      "levels/Test.json: /flag: expected true or false, found number 1; using true",
      "levels/Test.json: /count: expected a whole number (32-bit), found number 2.5; using 4",
      "levels/Test.json: /share: expected a number, found string \"half\"; using 0.5",
      "levels/Test.json: /name: expected a string, found number 7; using \"x\"",
      "levels/Test.json: /tint: expected a colour [r, g, b] or [r, g, b, a], found an array of 2; "
      "using [1, 1, 1, 1]",
      "levels/Test.json: /at: expected three numbers [x, y, z], found an array whose element 2 is "
      "string \"3\"; using [9, 9, 9]",
      "levels/Test.json: /names: expected an array of strings, found string \"A\"; taken as empty",
  };
  ASSERT_EQ(report.problems().size(), std::size(expected));
  // Compared by index: the problems have to appear in the order of the Read calls above.
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(report.problems()[i].Text(), expected[i]);
  }
  // Each problem also reached the debug log, at error level.
  EXPECT_EQ(log.Count(Platform::LogType::Error, "levels/Test.json: /"), 7);
}

TEST_F(ContentReaderTest, MissingMembersAreErrorsOnlyWhenRequired) {
  auto root = reader.Parse(R"({"inner": {"x": 1}})");
  // The nested object remembers where it came from, which is how the message further down can say
  // /inner/y and not just /y.
  auto inner = reader.Object(root, "inner", ContentReader::Required);
  std::int32_t x = 0, y = 3;
  EXPECT_TRUE(reader.Read(inner, "x", x, ContentReader::Required));
  EXPECT_EQ(x, 1);
  // A false result alone does not mean a problem: an absent optional member also returns false,
  // but leaves the report empty. The same read with Required then adds the one error.
  EXPECT_FALSE(reader.Read(inner, "y", y, ContentReader::Optional));
  EXPECT_TRUE(report.problems().empty());
  EXPECT_FALSE(reader.Read(inner, "y", y, ContentReader::Required));
  EXPECT_EQ(y, 3);
  ASSERT_EQ(report.problems().size(), 1u);
  EXPECT_EQ(report.problems()[0].Text(),
            "levels/Test.json: /inner/y: expected a whole number, found nothing; using 3");
}

TEST_F(ContentReaderTest, ValuesThatFitAreTaken) {
  // 1e3 is written as a floating-point number but has a whole value, so it is accepted for an
  // integer and becomes 1000.
  auto root = reader.Parse(R"({"n": 1e3, "c": [0.5, 0.25, 1], "names": ["A", 2, "B"]})");
  std::int32_t n = 0;
  Platform::Color c;
  std::vector<std::string> names;
  EXPECT_TRUE(reader.Read(root, "n", n, ContentReader::Required));
  EXPECT_EQ(n, 1000);
  EXPECT_TRUE(reader.Read(root, "c", c, ContentReader::Required));
  EXPECT_EQ(c, Platform::Color(0.5f, 0.25f, 1.0f, 1.0f));  // alpha defaults to 1
  // One bad list entry is left out alone.
  EXPECT_TRUE(reader.Read(root, "names", names, ContentReader::Required));
  // A list of names is more forgiving than a colour or a vector: there one bad element refuses the
  // whole value, while here the read still returns true with the remaining names in order.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(report.problems().size(), 1u);
  EXPECT_EQ(report.problems()[0].Text(),
            "levels/Test.json: /names/1: expected a string, found number 2; left out");
}

TEST_F(ContentReaderTest, IntegersOutOfRangeAreRefused) {
  // Both values lie outside -2147483648 to 2147483647. Cut down to 32 bits, 3000000000 would turn
  // into -1294967296, a plausible but wrong number.
  auto root = reader.Parse(R"({"big": 3000000000, "neg": -3000000000})");
  std::int32_t v = 5;
  EXPECT_FALSE(reader.Read(root, "big", v, ContentReader::Required));
  EXPECT_FALSE(reader.Read(root, "neg", v, ContentReader::Required));
  // Both reads share v, so finding 5 here shows that neither of them wrote to it.
  EXPECT_EQ(v, 5);
  EXPECT_EQ(report.ErrorCount(), 2);
}

TEST_F(ContentReaderTest, TextThatIsNotAnObjectIsReportedForTheWholeFile) {
  // The first text breaks off and is no JSON at all; the second is valid JSON whose root has the
  // wrong type. Both fail, but with different messages.
  EXPECT_FALSE(reader.Parse("{\"a\": 1,"));
  EXPECT_FALSE(reader.Parse("[1, 2]"));
  ASSERT_EQ(report.problems().size(), 2u);
  // An empty path stands for the whole file, so the text has no JSON pointer after the file name.
  EXPECT_EQ(report.problems()[0].path, "");
  EXPECT_NE(report.problems()[0].Text().find(
                "levels/Test.json: expected a JSON object, found text that is not JSON ("),
            std::string::npos)
      << report.problems()[0].Text();
  EXPECT_EQ(report.problems()[1].Text(),
            "levels/Test.json: expected a JSON object, found an array of 2");
}

TEST_F(ContentReaderTest, UnknownMembersAreWarningsWithTheirPath) {
  auto root = reader.Parse(R"({"city": {"buildngs": [], "ground": {}}})");
  auto city = reader.Object(root, "city", ContentReader::Required);
  // The list says what may appear, not what must: "buildings" is absent from this object, yet only
  // the misspelt member is reported. The message repeats the names in the order given here.
  reader.ExpectOnly(city, {"ground", "buildings"});
  ASSERT_EQ(report.problems().size(), 1u);
  EXPECT_EQ(report.WarningCount(), 1);
  EXPECT_EQ(report.problems()[0].Text(),
            "levels/Test.json: /city/buildngs: unknown member, ignored (expected one of: ground, "
            "buildings)");
}

TEST_F(ContentReaderTest, AnExceptionWhileReadingAFileIsReportedForTheFile) {
  // Guarded returns what the callable returns or, if it throws, the fallback 7; the last argument
  // ends the message. The lambda needs its explicit return type because a body that only throws
  // would be deduced as void.
  const int got = reader.Guarded<int>(
      []() -> int {
        throw nlohmann::json::type_error::create(302, "type must be number", nullptr);
      },
      7, "using the defaults");
  EXPECT_EQ(got, 7);
  // The flag lets a caller tell the fallback from a 7 that was really read.
  EXPECT_TRUE(reader.interrupted());
  ASSERT_EQ(report.ErrorCount(), 1);
  EXPECT_TRUE(report.Mentions("levels/Test.json: the file could not be read ("))
      << report.problems()[0].Text();
  EXPECT_TRUE(report.Mentions("type must be number); using the defaults"));
}

TEST_F(ContentReaderTest, WholeNumbersAreCheckedBeforeTheyAreConverted) {
  // Each float is compared in double before it becomes an integer: a cast
  // of 1e19 to a 64-bit integer first would be undefined behaviour.
  struct Case {
    const char* json;
    bool taken;
    // Compared only when the value is taken; refused rows just hold 0.
    std::int32_t value;
  };
  // The rows sit on both sides of the 32-bit limits and beyond the 64-bit ones: 9.3e18 is just
  // above the largest signed 64-bit integer, and 18446744073709551615 is the largest unsigned one,
  // which would turn into -1 if cast to signed. The lowest value is written as a subtraction
  // because 2147483648 on its own does not fit a 32-bit int.
  const Case cases[] = {
      {"2147483647", true, 2147483647},
      {"2147483647.0", true, 2147483647},
      {"-2147483648.0", true, -2147483647 - 1},
      {"2147483648.0", false, 0},
      {"-2147483649", false, 0},
      {"1e19", false, 0},
      {"-1e19", false, 0},
      {"1e308", false, 0},
      {"-1e308", false, 0},
      {"9.3e18", false, 0},
      {"18446744073709551615", false, 0},
      {"4.5", false, 0},
      {"-0.0", true, 0},
      {"1e3", true, 1000},
  };
  for (const Case& c : cases) {
    // The reader keeps writing to this same report object, so assigning an empty one restarts the
    // error count for each row.
    report = {};
    auto root = reader.Parse(std::string(R"({"n": )") + c.json + "}");
    // No row contains 77, so an untouched default cannot be mistaken for a value that was read.
    std::int32_t n = 77;
    EXPECT_EQ(reader.Read(root, "n", n, ContentReader::Required), c.taken) << c.json;
    EXPECT_EQ(n, c.taken ? c.value : 77) << c.json;
    EXPECT_EQ(report.ErrorCount(), c.taken ? 0 : 1) << c.json;
  }
}
