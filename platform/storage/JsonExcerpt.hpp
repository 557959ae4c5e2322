#pragma once
// A short, bounded excerpt of a JSON value for problem reports: the value's
// compact text, cut after about `length` characters with "...".
//
// Values come from outside (content files, stored records), so they may be
// nested as deep or be as large as a file allows. The excerpt is written
// without recursion and stops as soon as it is long enough: its cost depends
// on `length`, not on the value. (A plain dump recurses once per level of
// nesting and overflows the stack on a few hundred kilobytes of "[[[[".)
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Platform {

class JsonExcerpt {
 public:
  static constexpr size_t DefaultLength = 40;

  // `[1,2,[3,4]]`, `"a long st..."`, `{"a":[[[[[[[[[[[[...`.
  static std::string Of(const nlohmann::json& value, size_t length = DefaultLength);
  // The first `length` bytes of outside text, with "..." when cut.
  static std::string OfText(std::string_view text, size_t length = DefaultLength);
};

}  // namespace Platform
