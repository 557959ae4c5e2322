/*
 * Tests an identifier's length, then each character against plain ASCII ranges.
 */
#include "framework/EntityIdRule.hpp"

namespace Vantorel::ManagerFramework {

namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool EntityIdRule::Matches(std::string_view id) const {
  // One trailing newline is not counted: "abcd\n" passes as four characters.
  if (!id.empty() && id.back() == '\n') id.remove_suffix(1);
  if (id.size() < 4 || id.size() > 32) return false;
  for (char c : id) {
    if (!IsAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

}  // namespace Vantorel::ManagerFramework
