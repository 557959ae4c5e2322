#pragma once
// Who called a framework log function: the member kind, the dotted full name
// of its class and the member's name, read from the compiler's function
// signature (std::source_location::function_name()).
//
//   "bool Vantorel::ManagerFramework::Actor<TManager>::Push(...) [with TManager =
//   Game::LevelManager]"
//     -> Method, "Vantorel.ManagerFramework.Actor<Game.LevelManager>", "Push"
//   "Game::Brick::Brick()" -> Constructor, "Game.Brick", "Brick"
//
// Template parameters are replaced by the arguments the signature lists. A
// lambda is reported as the function that contains it. Where the compiler
// gives only a bare function name (clang 14's stand-in), the class is empty.
#include <string>
#include <string_view>

namespace Vantorel::ManagerFramework {

struct CallerIdentity {
  std::string kind = "Method";  // "Method" or "Constructor"
  std::string className;        // dotted, with namespaces; may be empty
  std::string member;

  static CallerIdentity FromSignature(std::string_view functionName);
  bool operator==(const CallerIdentity&) const = default;
};

}  // namespace Vantorel::ManagerFramework
