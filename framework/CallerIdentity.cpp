/*
 * Takes a compiler's function signature apart by text scanning alone. FromSignature first cuts
 * away what surrounds the qualified name, from the right end inwards: template bindings, lambda
 * suffix, parameter list, return type. It then splits the name at top-level "::" into class and
 * member, and puts the bindings' values into the class name. The scans count bracket depth, so
 * that separators inside template arguments or parameter lists do not split anything.
 */
#include "framework/CallerIdentity.hpp"

#include <cctype>
#include <utility>
#include <vector>

#include "platform/core/TypeName.hpp"

namespace Vantorel::ManagerFramework {
namespace {

using Bindings = std::vector<std::pair<std::string, std::string>>;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Splits "A = X; B = Y" (the inside of g++'s "[with ...]") at top-level "; ".
Bindings ParseBindings(std::string_view with) {
  Bindings out;
  int depth = 0;
  size_t start = 0;
  auto take = [&](size_t end) {
    std::string_view item = Trim(with.substr(start, end - start));
    size_t eq = item.find(" = ");
    if (eq != std::string_view::npos) {
      // Skips the three characters of " = "; an item without that separator is dropped.
      out.emplace_back(std::string(item.substr(0, eq)), std::string(item.substr(eq + 3)));
    }
  };
  for (size_t i = 0; i < with.size(); ++i) {
    char c = with[i];
    if (c == '<' || c == '(' || c == '[') ++depth;
    if (c == '>' || c == ')' || c == ']') --depth;
    if (c == ';' && depth == 0) {
      take(i);
      start = i + 1;
    }
  }
  // The last binding has no "; " after it, so it is taken here.
  take(with.size());
  return out;
}

// The cast matters: isalnum is undefined for negative char values.
bool IsIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Replaces whole identifiers bound in `bindings` by their values.
std::string Substitute(std::string_view text, const Bindings& bindings) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!IsIdentifierChar(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsIdentifierChar(text[end])) ++end;
    std::string_view word = text.substr(i, end - i);
    bool replaced = false;
    for (const auto& [name, value] : bindings) {
      if (word == name) {
        out += value;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += word;
    i = end;
  }
  return out;
}

std::string_view WithoutTemplateArguments(std::string_view name) {
  size_t angle = name.find('<');
  // "operator<" and "operator<=" keep their angle.
  if (angle == std::string_view::npos || name.starts_with("operator")) return name;
  return name.substr(0, angle);
}

// Index of the '(' that opens the parameter list ending at `close`.
size_t MatchingOpen(std::string_view s, size_t close) {
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (s[i] == ')') ++depth;
    if (s[i] == '(' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace

CallerIdentity CallerIdentity::FromSignature(std::string_view signature) {
  CallerIdentity id;
  Bindings bindings;
  if (size_t with = signature.rfind(" [with "); with != std::string_view::npos) {
    std::string_view inside = signature.substr(with + 7);
    if (!inside.empty() && inside.back() == ']') inside.remove_suffix(1);
    bindings = ParseBindings(inside);
    signature = signature.substr(0, with);
  }
  // Cutting here leaves the enclosing function's own signature, parameter list included, for the
  // steps below.
  if (size_t lambda = signature.find("::<lambda"); lambda != std::string_view::npos) {
    signature = signature.substr(0, lambda);
  }
  signature = Trim(signature);

  // Drop the parameter list and what follows it (const, noexcept, &&).
  if (size_t close = signature.rfind(')'); close != std::string_view::npos) {
    if (size_t open = MatchingOpen(signature, close); open != std::string_view::npos) {
      signature = signature.substr(0, open);
    }
  }
  // The qualified name is the last top-level word; before it stand the
  // return type and "static" / "virtual".
  size_t start = 0;
  int depth = 0;
  // Read from the right, closing brackets raise the depth, so the space in "Map<int, float>::Get"
  // does not end the name.
  for (size_t i = signature.size(); i-- > 0;) {
    char c = signature[i];
    if (c == '>' || c == ')') ++depth;
    if (c == '<' || c == '(') --depth;
    if (c == ' ' && depth == 0) {
      start = i + 1;
      break;
    }
  }
  std::string_view qualified = signature.substr(start);

  std::vector<std::string_view> parts;
  depth = 0;
  size_t partStart = 0;
  for (size_t i = 0; i < qualified.size(); ++i) {
    char c = qualified[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      parts.push_back(qualified.substr(partStart, i - partStart));
      partStart = i + 2;
      ++i;
    }
  }
  parts.push_back(qualified.substr(partStart));

  id.member = std::string(WithoutTemplateArguments(parts.back()));
  if (parts.size() >= 2) {
    std::string_view owner = WithoutTemplateArguments(parts[parts.size() - 2]);
    // Both names are compared without template arguments, so Actor<TManager>::Actor counts as a
    // constructor.
    if (owner == id.member) id.kind = "Constructor";
    // The parts are views into `qualified`, so the pointer difference is the member's offset. For
    // "Game::Brick::Brick" it is 13; less 2 for the "::" leaves the 11 characters "Game::Brick".
    std::string_view className =
        qualified.substr(0, static_cast<size_t>(parts.back().data() - qualified.data()) - 2);
    id.className = Platform::DottedName(Substitute(className, bindings));
  }
  return id;
}

}  // namespace Vantorel::ManagerFramework
