#pragma once
// Collects the problems found while loading content. Every problem listed is
// also written to the platform debug log when it is found (errors at error
// level, warnings at warning level), so a player running the game sees them
// even when nobody reads the report.
//
// Errors are content the game cannot use as written (it goes on with a
// default or without the item, and says which); warnings are content that is
// probably a mistake but harmless (an unknown member, a count that had to
// be corrected).
//
// A broken file can hold the same mistake many thousand times (a generated
// city whose every building lacks its power). Only the first few problems of
// each kind in a file are listed; the others are counted, and Finish() adds
// one line per file with their number. A kind is the severity and the
// member's path with list positions left out ("/city/buildings/*/power"),
// or a kind the reader names (unknown members of one object, members given
// twice).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/loading/ContentProblem.hpp"

namespace Content {

class ContentReport {
 public:
  // Problems of one kind in one file that are listed.
  static constexpr int ListedPerKind = 5;

  // `kind` groups problems for the listing limit; empty: by the path.
  void Error(std::string file, std::string path, std::string message, std::string kind = {});
  void Warning(std::string file, std::string path, std::string message, std::string kind = {});
  // Adds, for each file with problems that were counted but not listed, one
  // line with their number. Call it when loading is done; calling it again
  // sums up only what came since.
  void Finish();

  // The listed problems and the summary lines, in order.
  const std::vector<ContentProblem>& problems() const { return problems_; }
  // Every problem, listed or counted (summary lines are not problems).
  int ErrorCount() const { return errors_; }
  int WarningCount() const { return warnings_; }
  // The path with every list position as "*": the same member of every
  // building is one kind ("/city/buildings/*/power").
  static std::string PathKind(const std::string& path);
  // Whether some problem's Text() contains the text (for tests and tools).
  bool Mentions(std::string_view text) const;

 private:
  struct Unlisted {
    int errors = 0;
    int warnings = 0;
  };

  void Add(ContentProblem problem, const std::string& kind);
  void List(ContentProblem problem);

  std::vector<ContentProblem> problems_;
  int errors_ = 0;
  int warnings_ = 0;
  // Problems seen per file and kind, and those not listed per file.
  std::map<std::string, int> seen_;
  std::map<std::string, Unlisted> unlisted_;
};

}  // namespace Content
