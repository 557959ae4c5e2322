/*
 * Prints the level counts and problems of loaded content and turns its error and warning counts
 * into an exit code. Run does a whole check: it loads the content, prints it, asks ExitCode and
 * words its verdict from that code. Print also serves callers that loaded the content themselves,
 * such as a normal start or a reload.
 */
#include "app/ContentCheck.hpp"

#include "platform/core/PrintableText.hpp"
#include "platform/storage/Resources.hpp"

namespace App {

namespace {

// Paths and problems are quoted whole, only their control characters escaped.
constexpr std::size_t kWholeText = 1 << 16;

}  // namespace

void ContentCheck::Print(const Content::GameContent& content, std::ostream& out) {
  using Platform::PrintableText;
  const auto& levels = content.levels;
  // Kept as it stands: tools and tests read this line.
  out << "content: " << levels.LevelCount() << " levels (" << levels.tutorialLevels.size()
      << " tutorial, " << levels.orderedLevels.size() << " ordered, " << levels.randomLevels.size()
      << " random) from " << PrintableText(Platform::Resources::Root().string(), kWholeText) << "; "
      << content.report.ErrorCount() << " errors, " << content.report.WarningCount()
      << " warnings\n";
  for (const auto& problem : content.report.problems())
    out << "  " << PrintableText(problem.Text(), kWholeText) << '\n';
}

int ContentCheck::ExitCode(const Content::GameContent& content, bool strict) {
  // Errors are tested first: 1 error and 2 warnings give 1, with or without strict.
  if (content.report.ErrorCount() > 0) return kErrors;
  if (strict && content.report.WarningCount() > 0) return kStrictWarnings;
  return 0;
}

int ContentCheck::Run(bool strict, std::ostream& out) {
  const Content::GameContent content = Content::GameContent::Load();
  Print(content, out);
  const int code = ExitCode(content, strict);
  // Warnings reach the third case only without strict; with it the code is already
  // kStrictWarnings.
  out << "check: "
      << (code == kErrors                     ? "errors found"
          : code == kStrictWarnings           ? "warnings found (--strict)"
          : content.report.WarningCount() > 0 ? "no errors (warnings only)"
                                              : "no problems")
      << "; exit code " << code << '\n';
  return code;
}

}  // namespace App
