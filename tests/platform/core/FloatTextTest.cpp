// FloatText is the browser build's stand-in for the floating-point
// std::to_chars/std::from_chars; here, where the standard ones exist, it must
// give exactly their text and their reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/core/FloatText.hpp"

namespace {

// The end pointer of std::to_chars marks the length, since it writes no closing zero. The shortest
// text of a double is at most 24 characters, so 64 bytes are enough.
template <class T>
std::string Standard(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// ASSERT_EQ returns from this helper only, so a caller's loop goes on to its next value after a
// failure.
template <class T>
void ExpectSameText(T value) {
  ASSERT_EQ(Platform::FloatText(value), Standard(value)) << "bits of " << Standard(value);
}

TEST(FloatText, WritesWhatToCharsWritesForChosenValues) {
  // std::to_chars takes the shorter of fixed and scientific form, and fixed on a tie. So 1e5 gives
  // "1e+05" (5 characters against 6), while 0.000123 stays fixed because "1.23e-04" is also 8
  // long. 9007199254740993 is 2^53 + 1, which no double holds, so the literal itself is already
  // rounded.
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            1,
                            10,
                            100,
                            1e5,
                            123456,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            1.5e300,
                            5e-324,
                            2.2250738585072014e-308,
                            0.000123,
                            1e-5,
                            1234567890123456789.0,
                            9007199254740993.0,
                            0.3,
                            2.0 / 3,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            -42.25};
  for (double d : doubles) ExpectSameText(d);
  const float floats[] = {0.0f,        0.1f,          1.0f / 60, 1e30f,           16777216.0f,
                          16777217.0f, 3.4028235e38f, 1e-45f,    1.17549435e-38f, 0.25f,
                          60.0f,       -7.5f,         1e10f,     123456.7f};
  for (float f : floats) ExpectSameText(f);
  // This is the only NaN whose writing is checked; the random test below skips them.
  EXPECT_EQ(Platform::FloatText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(FloatText, WritesWhatToCharsWritesForRandomBitPatterns) {
  // The fixed seed gives the same sequence on each run, so a failure can be repeated.
  std::mt19937_64 random(20261225);
  for (int i = 0; i < 200000; ++i) {
    // Raw bits spread the values over the whole exponent range, with subnormals and both signs,
    // which a uniform range of numbers would hardly reach.
    const std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (d != d) continue;
    ExpectSameText(d);
    float f;
    const auto low = static_cast<std::uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    if (f != f) continue;
    ExpectSameText(f);
    // Numbers of a game's scale, where most text is.
    ExpectSameText(static_cast<float>(static_cast<double>(bits % 100000) / 1000));
  }
}

TEST(FloatText, ReadsWhatFromCharsReads) {
  const char* texts[] = {"0",           "-0",       "1.5",
                         "0.016666668", "1e30",     "1e-45",
                         "3.5e+2",      "1e",       "1e+",
                         ".5",          "5.",       ".",
                         "-",           "+1",       " 1",
                         "0x10",        "inf",      "-INF",
                         "Infinity",    "infinit",  "nan",
                         "NaN(12_ab)",  "nan(",     "1e400",
                         "1e-400",      "4.9e-324", "1e-39",
                         "12abc",       "",         "abc",
                         "1.2.3",       "00012",    "1e5000000000000000000"};
  for (const char* text : texts) {
    const char* last = text + std::strlen(text);
    for (int asDouble = 0; asDouble < 2; ++asDouble) {
      SCOPED_TRACE(std::string(text) + (asDouble ? " as double" : " as float"));
      if (asDouble) {
        // Both start from the same value. It is compared only after a successful read that is not
        // NaN, since NaN equals nothing.
        double want = -7, got = -7;
        const auto a = std::from_chars(text, last, want);
        const auto b = Platform::ReadFloatText(text, last, got);
        // Offsets show how much was consumed: "12abc" stops after 2 characters, "1e" after 1, and
        // "+1" at 0 with an error.
        EXPECT_EQ(b.ptr - text, a.ptr - text);
        EXPECT_EQ(b.ec, a.ec);
        if (a.ec == std::errc() && want == want) {
          // Comparing texts tells -0 from 0, which == would not.
          EXPECT_EQ(Standard(got), Standard(want));
        }
      } else {
        // The type matters for the same text: 4.9e-324 is near the smallest positive double but
        // far below any positive float.
        float want = -7, got = -7;
        const auto a = std::from_chars(text, last, want);
        const auto b = Platform::ReadFloatText(text, last, got);
        EXPECT_EQ(b.ptr - text, a.ptr - text);
        EXPECT_EQ(b.ec, a.ec);
        if (a.ec == std::errc() && want == want) {
          EXPECT_EQ(Standard(got), Standard(want));
        }
      }
    }
  }
}

}  // namespace
