#pragma once
// The identifier rule of entities: 4 to 32 ASCII letters (either case) or
// digits. Like the end anchor of the regular expression the rule was first
// written as, one trailing line feed is accepted, and it stays part of the id.
// A plain character check: a regular expression here cost every file that
// sees an entity the <regex> header, and the rule is too simple to need one.
#include <string_view>

namespace Vantorel::ManagerFramework {

struct EntityIdRule {
  bool Matches(std::string_view id) const;
};

}  // namespace Vantorel::ManagerFramework
