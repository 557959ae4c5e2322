#pragma once
// What a JSON syntax error most likely means, in a designer's words. The
// parser says what it met and what it wanted ("unexpected string literal;
// expected '}'"), which for a hand-edited file is usually one missing or
// extra character somewhere before: a missing comma between two members,
// a comma after the last one, a missing colon or closing bracket. The hint
// names the character and where it belongs.
#include <string>
#include <string_view>

namespace Content {

class SyntaxHint {
 public:
  // The hint for the parser's message about `text` ("parse error at line 3,
  // column 7: syntax error while parsing object - ..."); empty when there
  // is nothing better to say than the message itself.
  static std::string For(std::string_view text, std::string_view parserMessage);
};

}  // namespace Content
