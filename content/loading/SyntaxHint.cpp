/*
 * Turns a parser message into a hint by looking at the characters around the error. The position
 * is read out of the message, then the search steps back to the token the parser stopped at and to
 * the end of what stands before it; the wording and those characters pick the hint. The order of
 * the cases matters, because one message can fit several. All of it rests on the wording of
 * nlohmann::json's messages, and the hint is empty where nothing matches.
 */
#include "content/loading/SyntaxHint.hpp"

#include <cstddef>
#include <optional>

namespace Content {

namespace {

bool Has(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The byte offset of "line L, column C" in the message (the parser's place:
// just after the last character it read), or nothing.
std::optional<size_t> Offset(std::string_view text, std::string_view message) {
  const size_t at = message.find("line ");
  const size_t comma = message.find(", column ");
  if (at == std::string_view::npos || comma == std::string_view::npos || comma < at)
    return std::nullopt;
  size_t line = 0, column = 0;
  for (size_t i = at + 5; i < comma; ++i) {
    // The cap keeps a long run of digits from overflowing a 64-bit size_t; such a place is given
    // up.
    if (message[i] < '0' || message[i] > '9' || line > 1'000'000'000) return std::nullopt;
    line = line * 10 + static_cast<size_t>(message[i] - '0');
  }
  for (size_t i = comma + 9; i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i) {
    if (column > 1'000'000'000) return std::nullopt;
    column = column * 10 + static_cast<size_t>(message[i] - '0');
  }
  size_t offset = 0;
  for (size_t l = 1; l < line; ++l) {
    const size_t next = text.find('\n', offset);
    if (next == std::string_view::npos) return std::nullopt;
    offset = next + 1;
  }
  offset += column;
  return offset <= text.size() ? std::optional<size_t>(offset) : std::nullopt;
}

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The start of the token that ends just before `end`: a string back to its
// opening quote, a word or number back to its first character.
size_t TokenStart(std::string_view text, size_t end) {
  size_t i = end;
  while (i > 0 && Space(text[i - 1])) --i;
  if (i == 0) return 0;
  if (text[i - 1] == '"') {
    for (size_t j = i - 1; j > 0; --j) {
      if (text[j - 1] == '"') {
        // A quote behind an odd number of backslashes is escaped and part of the string, so the
        // search goes on; behind an even number, zero included, it is the opening quote.
        size_t backslashes = 0;
        for (size_t k = j - 1; k > 0 && text[k - 1] == '\\'; --k) ++backslashes;
        if (backslashes % 2 == 0) return j - 1;
      }
    }
    return 0;
  }
  const auto wordChar = [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-' || c == '+';
  };
  // Punctuation such as '}' or ',' is a token of one character.
  if (!wordChar(text[i - 1])) return i - 1;
  while (i > 0 && wordChar(text[i - 1])) --i;
  return i;
}

// "line L, column C" of a byte offset (columns counted from 1).
std::string Place(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The end of the last value before the token at `start` (just after its
// last character), skipping blanks.
size_t PreviousEnd(std::string_view text, size_t start) {
  size_t i = start;
  while (i > 0 && Space(text[i - 1])) --i;
  return i;
}

}  // namespace

std::string SyntaxHint::For(std::string_view text, std::string_view message) {
  // Comes before the position is looked up, as neither of these two hints needs one.
  if (Has(message, "unexpected end of input")) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "the file is empty";
    return "the file ends inside an object or array: a value or a closing '}' or ']' is likely "
           "missing (or the file was cut short)";
  }
  const std::optional<size_t> offset = Offset(text, message);
  if (!offset) return {};
  const size_t token = TokenStart(text, *offset);
  const size_t before = PreviousEnd(text, token);
  // '\0' matches none of the tests below, so `before - 1` is used only where `before` is above 0.
  const char previous = before > 0 ? text[before - 1] : '\0';
  // 'e' and 'l' are the last letters of true, false and null.
  const bool valueBefore = previous == '"' || previous == '}' || previous == ']' ||
                           (previous >= '0' && previous <= '9') || previous == 'e' ||
                           previous == 'l';
  // Errors at a member name or its colon also contain "while parsing object"; the expected '}'
  // tells this case from them.
  const bool missingSeparator =
      (Has(message, "while parsing object") && Has(message, "expected '}'")) ||
      (Has(message, "while parsing array") && Has(message, "expected ']'"));
  // In '{"a":1 "b":2}' the parser stops after "b" at offset 10, the token starts at 7 and the
  // value before it ends at 6, so the comma is missing after column 6, before the value at column
  // 8.
  if (missingSeparator && valueBefore) {
    return "a ',' is likely missing after " + Place(text, before - 1) + " (before the value at " +
           Place(text, token) + ")";
  }
  // Has to precede the member name case: for '{"a":1,}' the parser also asks for a string literal,
  // and the advice about double quotes would mislead.
  if (previous == ',' && (Has(message, "unexpected '}'") || Has(message, "unexpected ']'"))) {
    return "a ',' after the last member or element, at " + Place(text, before - 1) +
           ", is likely one too many: JSON allows no comma before '}' or ']'";
  }
  if (token < text.size() && text[token] == ',' &&
      (previous == ',' || previous == '{' || previous == '[')) {
    return "the ',' at " + Place(text, token) +
           " has no value before it: it is likely one too many";
  }
  if (Has(message, "expected ':'")) {
    return "a ':' is likely missing after the member name before " + Place(text, token);
  }
  if (Has(message, "while parsing object key") && Has(message, "expected string literal")) {
    return "member names must be written in double quotes (\"name\"), near " + Place(text, token);
  }
  if (Has(message, "invalid literal") || Has(message, "invalid string")) {
    return "near " + Place(text, token) +
           ": texts need double quotes, and true, false and null are written in small letters";
  }
  return {};
}

}  // namespace Content
