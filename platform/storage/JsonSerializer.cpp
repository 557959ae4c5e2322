#include "platform/storage/JsonSerializer.hpp"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"

namespace Platform {
namespace {

// Longest excerpt of a bad value quoted in a log line.
constexpr size_t kExcerptLength = 40;

// Deepest nesting of arrays and objects a stored text may have. The game's
// records are two levels deep; the parser, the excerpts and the destructor
// of a parsed value all walk the nesting, so outside data must not choose it.
constexpr int kMaxNesting = 64;

std::string Excerpt(std::string_view text) {
  if (text.size() > kExcerptLength) return std::string(text.substr(0, kExcerptLength)) + "...";
  return std::string(text);
}

// Whether arrays and objects in the text nest deeper than `limit`: one pass
// over the characters, brackets inside strings ignored.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Appends the start of the value's JSON text, stopping once the excerpt is
// long enough, so a huge value costs no more than a short one.
void AppendExcerpt(const nlohmann::json& value, std::string& out) {
  if (out.size() > kExcerptLength) return;
  if (value.is_array() || value.is_object()) {
    out += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() <= kExcerptLength; ++it) {
      if (!first) out += ',';
      first = false;
      if (value.is_object()) {
        out +=
            nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ':';
      }
      AppendExcerpt(*it, out);
    }
    out += value.is_array() ? ']' : '}';
    return;
  }
  out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Origin(const std::string& recordName, std::string_view source) {
  if (source.empty()) return recordName;
  return recordName + " (from \"" + std::string(source) + "\")";
}

}  // namespace

std::string JsonSerializer::Dump(const nlohmann::ordered_json& value) {
  // Invalid UTF-8 in a string field is replaced rather than thrown on: a save
  // must never take the game down.
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json JsonSerializer::FloatValue(float value) {
  if (!std::isfinite(value)) return nullptr;
  // The shortest decimal that reads back as this float, so 0.1f is written
  // 0.1 rather than 0.10000000149011612.
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return static_cast<double>(value);
  *end = '\0';
  return std::strtod(text, nullptr);
}

std::optional<nlohmann::json> JsonSerializer::ParseObject(std::string_view text,
                                                          const std::string& recordName,
                                                          std::string_view source) {
  std::string reason;
  try {
    if (NestsDeeperThan(text, kMaxNesting)) {
      throw std::length_error("it nests deeper than " + std::to_string(kMaxNesting) + " levels");
    }
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (parsed.is_object()) return parsed;
    reason = "it is " + Describe(parsed) + ", not an object";
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes the token it stopped at, which may be huge.
    const std::string_view what = e.what();
    reason =
        "it is not JSON: " + std::string(what.substr(0, 160)) + (what.size() > 160 ? "..." : "");
  } catch (const std::length_error& e) {
    reason = e.what();
  }
  Debug::LogError("Could not read " + Origin(recordName, source) + " from \"" + Excerpt(text) +
                  "\": " + reason + ". Nothing was changed.");
  return std::nullopt;
}

void JsonSerializer::ReportWrongType(const std::string& recordName, std::string_view source,
                                     const char* member, const std::string& problem) {
  Debug::LogWarning("JSON member \"" + std::string(member) + "\" of " + Origin(recordName, source) +
                    ": " + problem + "; the field keeps its value.");
}

std::string JsonSerializer::Describe(const nlohmann::json& value) {
  std::string full;
  AppendExcerpt(value, full);
  const std::string text = Excerpt(full);
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool " + text;
    case nlohmann::json::value_t::string:
      return "string " + text;
    case nlohmann::json::value_t::array:
      return "array " + text;
    case nlohmann::json::value_t::object:
      return "object " + text;
    default:
      return "number " + text;
  }
}

}  // namespace Platform
