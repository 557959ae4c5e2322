#pragma once
// The content report as the program prints it, and `cyclone --check`: load
// the content folder, print the report, and answer with an exit code an
// editor or CI can act on: 0 no errors (warnings are listed), 1 errors,
// 2 warnings under --strict.
#include <ostream>

#include "content/GameContent.hpp"

namespace App {

class ContentCheck {
 public:
  static constexpr int kErrors = 1;
  static constexpr int kStrictWarnings = 2;

  // "content: 12 levels (...) from DIR; E errors, W warnings" and one line
  // per problem.
  static void Print(const Content::GameContent& content, std::ostream& out);
  // The exit code for this content.
  static int ExitCode(const Content::GameContent& content, bool strict);
  // Loads the content of the resource root, prints it and a verdict line.
  static int Run(bool strict, std::ostream& out);
};

}  // namespace App
