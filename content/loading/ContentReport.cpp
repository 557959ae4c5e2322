#include "content/loading/ContentReport.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"

namespace Content {

void ContentReport::Error(std::string file, std::string path, std::string message) {
  Add({ContentProblem::Severity::Error, std::move(file), std::move(path), std::move(message)});
}

void ContentReport::Warning(std::string file, std::string path, std::string message) {
  Add({ContentProblem::Severity::Warning, std::move(file), std::move(path), std::move(message)});
}

int ContentReport::ErrorCount() const {
  return static_cast<int>(std::count_if(problems_.begin(), problems_.end(), [](const auto& p) {
    return p.severity == ContentProblem::Severity::Error;
  }));
}

int ContentReport::WarningCount() const {
  return static_cast<int>(problems_.size()) - ErrorCount();
}

bool ContentReport::Mentions(std::string_view text) const {
  return std::any_of(problems_.begin(), problems_.end(),
                     [&](const auto& p) { return p.Text().find(text) != std::string::npos; });
}

void ContentReport::Add(ContentProblem problem) {
  const std::string line = "Content: " + problem.Text();
  if (problem.severity == ContentProblem::Severity::Error) {
    Platform::Debug::LogError(line);
  } else {
    Platform::Debug::LogWarning(line);
  }
  problems_.push_back(std::move(problem));
}

}  // namespace Content
