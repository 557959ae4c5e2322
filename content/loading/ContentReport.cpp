/*
 * Error and Warning wrap their arguments in a ContentProblem for Add, which escapes the file and
 * path, counts the problem and decides by its kind whether List logs and stores it or a per-file
 * tally takes it. Finish turns the tallies into summary lines, so it belongs after the last
 * problem of a load. The totals grow in Add alone: they cover listed and unlisted problems, but no
 * summary lines.
 */
#include "content/loading/ContentReport.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/PrintableText.hpp"

namespace Content {

namespace {

// Longer file names and paths are cut (PrintableText marks the cut).
constexpr std::size_t kMaxQuotedBytes = 1000;

}  // namespace

// Takes `at` as the position of a '/' on each round, so a path that isn't empty has to start with
// one. An empty path gives an empty kind.
std::string ContentReport::PathKind(const std::string& path) {
  std::string kind;
  size_t at = 0;
  while (at < path.size()) {
    const size_t end = std::min(path.find('/', at + 1), path.size());
    const std::string_view segment(path.data() + at + 1, end > at ? end - at - 1 : 0);
    const bool position =
        !segment.empty() &&
        std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; });
    kind += '/';
    kind += position ? std::string_view("*") : segment;
    at = end;
  }
  return kind;
}

void ContentReport::Error(std::string file, std::string path, std::string message,
                          std::string kind) {
  Add({ContentProblem::Severity::Error, std::move(file), std::move(path), std::move(message)},
      kind);
}

void ContentReport::Warning(std::string file, std::string path, std::string message,
                            std::string kind) {
  Add({ContentProblem::Severity::Warning, std::move(file), std::move(path), std::move(message)},
      kind);
}

bool ContentReport::Mentions(std::string_view text) const {
  return std::any_of(problems_.begin(), problems_.end(),
                     [&](const auto& p) { return p.Text().find(text) != std::string::npos; });
}

void ContentReport::Add(ContentProblem problem, const std::string& kind) {
  // The file and the path quote outside text (level names, member names of
  // the file): control characters in them are shown escaped, never sent to
  // the terminal or the log as they are.
  problem.file = Platform::PrintableText(problem.file, kMaxQuotedBytes);
  problem.path = Platform::PrintableText(problem.path, kMaxQuotedBytes);
  const bool error = problem.severity == ContentProblem::Severity::Error;
  ++(error ? errors_ : warnings_);
  // The severity is part of the key, so warnings of a kind don't use up the places of its errors.
  const std::string key = problem.file + '\n' + (error ? "E" : "W") + '\n' +
                          (kind.empty() ? PathKind(problem.path) : kind);
  // Counted before comparing: the fifth problem of a key is still listed, the sixth goes to the
  // tally. seen_ isn't cleared by Finish, so a kind that has reached the limit stays unlisted
  // afterwards.
  if (++seen_[key] <= ListedPerKind) {
    List(std::move(problem));
    return;
  }
  Unlisted& unlisted = unlisted_[problem.file];
  ++(error ? unlisted.errors : unlisted.warnings);
}

void ContentReport::Finish() {
  for (const auto& [file, unlisted] : unlisted_) {
    const int total = unlisted.errors + unlisted.warnings;
    std::string message =
        std::to_string(total) + " more problems (" + std::to_string(unlisted.errors) + " errors, " +
        std::to_string(unlisted.warnings) + " warnings) are not listed: only the first " +
        std::to_string(ListedPerKind) + " of each kind are";
    // Goes to List directly, since Add would count the summary as a problem. With 7 errors of one
    // kind in a file, 5 are listed and this line reports 2 more (2 errors, 0 warnings).
    List({unlisted.errors > 0 ? ContentProblem::Severity::Error : ContentProblem::Severity::Warning,
          file, "", std::move(message)});
  }
  unlisted_.clear();
}

void ContentReport::List(ContentProblem problem) {
  const std::string line = "Content: " + problem.Text();
  if (problem.severity == ContentProblem::Severity::Error) {
    Platform::Debug::LogError(line);
  } else {
    Platform::Debug::LogWarning(line);
  }
  problems_.push_back(std::move(problem));
}

}  // namespace Content
