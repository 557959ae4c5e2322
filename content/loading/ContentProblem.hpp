#pragma once
// One thing wrong with a content file, located as precisely as we can:
// the file (relative to the content folder), the JSON pointer inside it
// ("/city/buildings/2/power"; "" for the file as a whole) and what was
// expected, found and done instead.
#include <string>

namespace Content {

struct ContentProblem {
  enum class Severity { Warning, Error };

  Severity severity = Severity::Error;
  std::string file;
  std::string path;
  std::string message;

  // "levels/Harbor.json: /fogSettings/fogMode: expected ..., found 7; using 1"
  std::string Text() const;
};

}  // namespace Content
