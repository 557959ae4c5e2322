/*
 * Feeds PrintableText strings with control bytes and broken UTF-8 and compares the visible escapes
 * it returns, then checks how it shortens long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/PrintableText.hpp"

namespace {

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(PrintableText, EscapesWhatATerminalWouldActOn) {
  // Some literals are split because a hex escape would swallow a following hex digit such as "e".
  // The nul case passes its length, 4, since the text would otherwise end at the nul.
  const Case cases[] = {
      {"plain text", "Downtown 2", "Downtown 2"},
      {"utf-8 passes",
       "Stra\xc3\x9f"
       "e \xe2\x86\x92 \xf0\x9f\x8c\xaa",
       "Stra\xc3\x9f"
       "e \xe2\x86\x92 \xf0\x9f\x8c\xaa"},
      {"escape sequence", "\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"newline cannot forge a line", "a\nlevel: fake", "a\\nlevel: fake"},
      {"tab and return", "\t\r", "\\t\\r"},
      {"backslash doubled", "a\\x1b", "a\\\\x1b"},
      {"nul and del", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"c1 control (CSI)",
       "\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},
      {"stray continuation byte", "\x80x", "\\x80x"},
      {"truncated sequence", "\xe2\x86", "\\xe2\\x86"},
      {"overlong form", "\xc0\xaf", "\\xc0\\xaf"},
      {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::PrintableText(c.in), c.out) << c.name;
}

TEST(PrintableText, CutsLongTextWithAnEllipsis) {
  EXPECT_EQ(Platform::PrintableText(std::string(10, 'a'), 4), "aaaa...");
  EXPECT_EQ(Platform::PrintableText("abcd", 4), "abcd");
  // An escape is never cut in half: it is all in, or the cut comes before it.
  EXPECT_EQ(Platform::PrintableText("ab\x1b", 4), "ab...");
  const std::string huge(16 << 20, '\x1b');
  // 203 leaves room for fifty escapes of four characters and the three dots, however long the
  // input.
  EXPECT_LE(Platform::PrintableText(huge).size(), 203u);
}

}  // namespace
