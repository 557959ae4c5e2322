/*
 * Joins file, path and message with colons, skipping the path when it is empty.
 */
#include "content/loading/ContentProblem.hpp"

namespace Content {

std::string ContentProblem::Text() const {
  std::string text = file;
  text += ": ";
  if (!path.empty()) {
    text += path;
    text += ": ";
  }
  text += message;
  return text;
}

}  // namespace Content
