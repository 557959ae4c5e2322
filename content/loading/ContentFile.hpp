#pragma once
// Reads one content file (a level, the level lists, the tuning) from the
// content folder, bounded: the file is opened without blocking, must be a
// plain file, and its size is checked against the kind's limit before a
// byte is read, so a huge (even sparse) file or a FIFO in the content
// folder is refused with a message instead of taking the memory or hanging.
//
// The lookup is the one of Platform::Resources: "<root>/<path>.json", then
// ".txt"; the first that exists is the file. Callers pass paths they have
// checked (fixed names, level names that passed LevelFile::NameProblem).
#include <cstdint>
#include <string>
#include <string_view>

namespace Content {

class ContentFile {
 public:
  // The limits of each kind of file, documented in content/README.md. The
  // largest shipped level is under 20 KB; a level within the building and
  // piece budgets fits well within its limit.
  static constexpr std::uintmax_t kMaxLevelBytes = 2u << 20;        // 2 MiB
  static constexpr std::uintmax_t kMaxLevelListBytes = 256u << 10;  // 256 KiB
  static constexpr std::uintmax_t kMaxSettingsBytes = 64u << 10;    // 64 KiB

  enum class Outcome { Read, Missing, Refused };
  struct Result {
    Outcome outcome = Outcome::Missing;
    std::string text;     // when Read
    std::string problem;  // when Refused: what is wrong with the file, and why
  };

  static Result Read(std::string_view resourcePath, std::uintmax_t maxBytes);
};

}  // namespace Content
