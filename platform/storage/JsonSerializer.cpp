#include "platform/storage/JsonSerializer.hpp"

#include <charconv>
#include <cstdlib>

#include "platform/core/Log.hpp"

namespace Platform {
namespace {

// Longest excerpt of a bad value quoted in a log line.
constexpr size_t kExcerptLength = 40;

std::string Excerpt(std::string text) {
  if (text.size() > kExcerptLength) text = text.substr(0, kExcerptLength) + "...";
  return text;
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
    nlohmann::json parsed = nlohmann::json::parse(text);
    if (parsed.is_object()) return parsed;
    reason = "it is " + Describe(parsed) + ", not an object";
  } catch (const nlohmann::json::exception& e) {
    reason = "it is not JSON: " + std::string(e.what());
  }
  Debug::LogError("Could not read " + Origin(recordName, source) + " from \"" +
                  Excerpt(std::string(text)) + "\": " + reason + ". Nothing was changed.");
  return std::nullopt;
}

void JsonSerializer::ReportWrongType(const std::string& recordName, std::string_view source,
                                     const char* member, const std::string& problem) {
  Debug::LogWarning("JSON member \"" + std::string(member) + "\" of " + Origin(recordName, source) +
                    ": " + problem + "; the field keeps its value.");
}

std::string JsonSerializer::Describe(const nlohmann::json& value) {
  const std::string text =
      Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
