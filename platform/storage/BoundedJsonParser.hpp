#pragma once
// Parses JSON text that comes from outside the program (content files,
// stored records) without letting the text decide how deep the program
// goes: nesting beyond `maxDepth` levels is refused as a problem of the
// text, and so is anything the plain parser would throw on (a number too
// large for a double, invalid UTF-8, a syntax error). Nothing here throws.
//
// It also notices a member given twice in one object ({"a": 1, "a": 2}):
// the last value is kept, as JSON readers do, and the member's JSON pointer
// is listed so the caller can warn that one of the two was probably meant
// to be something else.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class BoundedJsonParser {
 public:
  // Far deeper than any file of ours (a level nests five levels) and far
  // shallower than what would strain a stack.
  static constexpr int DefaultMaxDepth = 64;
  // How many duplicated members are listed by pointer; the rest are counted.
  static constexpr size_t ListedDuplicates = 16;

  struct Result {
    bool ok = false;
    nlohmann::json value;  // null unless ok
    // Why the text was refused: "syntax error at line 3, column 7: ...",
    // "the number 1e400 is too large", "nested deeper than 64 levels".
    std::string error;
    // JSON pointers of members given twice ("/city/ground"), the first few.
    std::vector<std::string> duplicates;
    size_t duplicateCount = 0;
    explicit operator bool() const { return ok; }
  };

  static Result Parse(std::string_view text, int maxDepth = DefaultMaxDepth);
};

}  // namespace Platform
