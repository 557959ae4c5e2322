// The level lists (content/data/levels/levelLists.json) from any bytes.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelListFile.hpp"
#include "fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Content::ContentReport report;
  Content::ContentReader reader(std::string(Content::LevelListFile::FileName), report);
  const Content::LevelListFile lists =
      Content::LevelListFile::Parse(Fuzz::Text(data, size), reader);
  report.Finish();
  // Stops the fuzzer when the reader swallowed an exception, before the parsed lists are looked
  // at.
  Fuzz::ExpectNoEscapedException(reader);
  // Every listed name passed the name rule.
  for (const auto* list : {&lists.tutorialLevels, &lists.orderedLevels, &lists.randomLevels}) {
    for (const auto& entry : *list) {
      // NameProblem gives a value only for a name that breaks the rule, so a bad name kept by
      // Parse in one of the three lists traps here.
      if (Content::LevelFile::NameProblem(entry.name)) __builtin_trap();
    }
  }
  return 0;
}
