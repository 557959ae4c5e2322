#include "platform/storage/JsonSerializer.hpp"

#include <cstdlib>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/NumberText.hpp"
#include "platform/storage/BoundedJsonParser.hpp"
#include "platform/storage/JsonExcerpt.hpp"

namespace Platform {
namespace {

// Stored texts come from outside the program: they are parsed with a depth
// limit and quoted from a bounded excerpt (BoundedJsonParser, JsonExcerpt),
// so neither the parser nor a report recurses as deep as the text asks.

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
  return std::strtod(ShortestText(value).c_str(), nullptr);
}

std::optional<nlohmann::json> JsonSerializer::ParseObject(std::string_view text,
                                                          const std::string& recordName,
                                                          std::string_view source) {
  BoundedJsonParser::Result parsed = BoundedJsonParser::Parse(text);
  std::string reason;
  if (!parsed) {
    reason = "it is not JSON: " + parsed.error;
  } else if (parsed.value.is_object()) {
    return std::move(parsed.value);
  } else {
    reason = "it is " + Describe(parsed.value) + ", not an object";
  }
  Debug::LogError("Could not read " + Origin(recordName, source) + " from \"" +
                  JsonExcerpt::OfText(text) + "\": " + reason + ". Nothing was changed.");
  return std::nullopt;
}

void JsonSerializer::ReportWrongType(const std::string& recordName, std::string_view source,
                                     const char* member, const std::string& problem) {
  Debug::LogWarning("JSON member \"" + std::string(member) + "\" of " + Origin(recordName, source) +
                    ": " + problem + "; the field keeps its value.");
}

std::string JsonSerializer::Describe(const nlohmann::json& value) {
  const std::string text = JsonExcerpt::Of(value);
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
