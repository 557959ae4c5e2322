#pragma once
// The time prefix of the headless program's lines: the current World's
// scaled game time, "[  3.52s] ". Runs step a fixed frame time, so the
// stamps are the same on every machine.
#include <string>

namespace App {

class ConsoleStamp {
 public:
  static std::string Now();
};

}  // namespace App
