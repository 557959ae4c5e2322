// Outside JSON is read and quoted within bounds the text cannot move: the
// parser refuses nesting beyond its limit and never throws, the excerpt
// stops after its length whatever the value.
#include <gtest/gtest.h>

#include <string>

#include "platform/storage/BoundedJsonParser.hpp"
#include "platform/storage/JsonExcerpt.hpp"

using Platform::BoundedJsonParser;
using Platform::JsonExcerpt;

// The length counts only characters taken from the JSON text and the dots come on top: with 8,
// `[1,2,3,4` is exactly eight characters and `...` follows. A value that fits gets no dots.
TEST(JsonExcerptTest, ShortValuesAreWhole_LongOnesAreCut) {
  struct Case {
    const char* json;
    size_t length;
    const char* excerpt;
  };
  const Case cases[] = {
      {R"([1,2,[3,4]])", 40, R"([1,2,[3,4]])"},
      {R"({"a":[1,{"b":null}],"c":"x"})", 40, R"({"a":[1,{"b":null}],"c":"x"})"},
      {R"([])", 40, R"([])"},
      {R"("abcdefghij")", 6, R"("abcde...)"},
      {R"([1,2,3,4,5,6,7,8,9])", 8, R"([1,2,3,4...)"},
      {R"(12.5)", 40, R"(12.5)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonExcerpt::Of(nlohmann::json::parse(c.json), c.length), c.excerpt) << c.json;
  }
}

TEST(JsonExcerptTest, AValueNestedDeeperThanAStackAllowsIsQuotedFromItsStart) {
  // Built by hand: the plain parser would be the first to fail otherwise.
  nlohmann::json deep = nlohmann::json::array();
  // `at` follows the innermost array. Each array gets a single child and is never pushed to again,
  // so its storage does not move and the pointer stays valid.
  nlohmann::json* at = &deep;
  for (int i = 0; i < 200000; ++i) {
    at->push_back(nlohmann::json::array());
    at = &at->back();
  }
  EXPECT_EQ(JsonExcerpt::Of(deep, 10), "[[[[[[[[[[...");
  const std::string huge(1 << 20, 'x');
  // In a JSON value the opening quote uses one of the four characters; OfText below takes the raw
  // text, so its three are all x.
  EXPECT_EQ(JsonExcerpt::Of(nlohmann::json(huge), 4), "\"xxx...");
  EXPECT_EQ(JsonExcerpt::OfText(huge, 3), "xxx...");
}

TEST(BoundedJsonParserTest, HostileTextIsRefusedWithAReason) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // Each row breaks one rule: depth, number range (1e400 is beyond a double), UTF-8 (\xff cannot
  // occur in it), an unclosed object or string, no value at all, or text after a complete value.
  const Case cases[] = {
      {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 64 levels"},
      {R"({"a": 1e400})", "the number 1e400 is too large"},
      {R"([-1e99999])", "the number -1e99999 is too large"},
      {"[\"\xff\"]", "invalid string"},
      {"{\"a\": 1", "syntax error"},
      {"", "syntax error"},
      {"[1] 2", "syntax error"},
      {"\"" + std::string(100000, 'x'), "syntax error"},
  };
  for (const Case& c : cases) {
    const BoundedJsonParser::Result r = BoundedJsonParser::Parse(c.text);
    EXPECT_FALSE(r) << c.reason;
    EXPECT_TRUE(r.value.is_null());
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    // The unclosed string is 100000 characters long, so the error must not quote its input whole.
    EXPECT_LT(r.error.size(), 300u) << r.error;
  }
}

TEST(BoundedJsonParserTest, ReadsWhatThePlainParserReadsUpToTheDepthLimit) {
  // 18446744073709551615 is the largest unsigned 64-bit integer, so whole numbers above the signed
  // range must be read too.
  const char* texts[] = {
      R"({"a": [1, -2, 3.5, true, null, "s"], "b": {"c": {}}, "d": []})",
      R"([[[[]]], {"x": [{"y": 18446744073709551615}]}])",
      R"("just a string")",
  };
  for (const char* text : texts) {
    const BoundedJsonParser::Result r = BoundedJsonParser::Parse(text);
    ASSERT_TRUE(r) << text << ": " << r.error;
    EXPECT_EQ(r.value, nlohmann::json::parse(text)) << text;
    EXPECT_EQ(r.duplicateCount, 0u);
  }
  // 64 nested arrays are the deepest the default accepts. One more pair of brackets is refused,
  // until the second argument raises the limit to 65.
  const std::string limit = std::string(64, '[') + std::string(64, ']');
  EXPECT_TRUE(BoundedJsonParser::Parse(limit));
  EXPECT_FALSE(BoundedJsonParser::Parse("[" + limit + "]"));
  EXPECT_TRUE(BoundedJsonParser::Parse("[" + limit + "]", 65));
}

TEST(BoundedJsonParserTest, AMemberGivenTwiceKeepsTheLastValueAndIsListed) {
  const BoundedJsonParser::Result r = BoundedJsonParser::Parse(
      R"({"a": 1, "list": [{"x": 1}, {"x": 2, "x": 3, "a~/b": 0, "a~/b": 1}], "a": 2})");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value["a"], 2);
  EXPECT_EQ(r.value["list"][1]["x"], 3);
  // Paths are JSON pointers, where ~ is written ~0 and / is written ~1, so the key a~/b becomes
  // a~0~1b. They are listed as the repeats turn up in the text, which puts /a last.
  EXPECT_EQ(r.duplicates, (std::vector<std::string>{"/list/1/x", "/list/1/a~0~1b", "/a"}));
  EXPECT_EQ(r.duplicateCount, 3u);

  std::string many = "{";
  // The key occurs 1001 times, which makes 1000 repeats. The count covers them all while the list
  // stops at ListedDuplicates.
  for (int i = 0; i < 1000; ++i) many += "\"k\": 1,";
  many += "\"k\": 2}";
  const BoundedJsonParser::Result m = BoundedJsonParser::Parse(many);
  EXPECT_EQ(m.duplicateCount, 1000u);
  EXPECT_EQ(m.duplicates.size(), BoundedJsonParser::ListedDuplicates);
}
