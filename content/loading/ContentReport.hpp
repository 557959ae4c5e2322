#pragma once
// Collects the problems found while loading content. Every problem is also
// written to the platform debug log when it is found (errors at error level,
// warnings at warning level), so a player running the game sees them even
// when nobody reads the report.
//
// Errors are content the game cannot use as written (it goes on with a
// default or without the item, and says which); warnings are content that is
// probably a mistake but harmless (an unknown member, a count that had to
// be corrected).
#include <string>
#include <string_view>
#include <vector>

#include "content/loading/ContentProblem.hpp"

namespace Content {

class ContentReport {
 public:
  void Error(std::string file, std::string path, std::string message);
  void Warning(std::string file, std::string path, std::string message);

  const std::vector<ContentProblem>& problems() const { return problems_; }
  int ErrorCount() const;
  int WarningCount() const;
  // Whether some problem's Text() contains the text (for tests and tools).
  bool Mentions(std::string_view text) const;

 private:
  void Add(ContentProblem problem);

  std::vector<ContentProblem> problems_;
};

}  // namespace Content
