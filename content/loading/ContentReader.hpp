#pragma once
// Reads one JSON content file field by field, reporting every problem with
// the file, the JSON pointer of the member and what was expected.
//
// Reading never throws and never leaves a field half-set: a member of the
// wrong type (or out of its range) keeps the field's current value, which the
// caller has set to the default it wants, and the message says which value
// is used instead. A required member that is missing is an error; an
// optional one that is missing is silent.
//
//   ContentReader reader("levels/Harbor.json", report);
//   ContentReader::Node root = reader.Parse(text);      // null node if not a JSON object
//   reader.Read(root, "useFog", level.useFog, ContentReader::Required);
//   ContentReader::Node fog = reader.Object(root, "fogSettings", ContentReader::Optional);
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/loading/ContentReport.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/Math.hpp"
#include "platform/storage/BoundedJsonParser.hpp"

namespace Content {

class ContentReader {
 public:
  // Whether a member must be there and, for a required one the containing
  // item cannot do without, what happens without it ("level left out"):
  // every report on the member then says that instead of the value used.
  struct Presence {
    bool required = false;
    std::string_view consequence;
  };
  static constexpr Presence Optional{false, {}};
  static constexpr Presence Required{true, {}};
  static constexpr Presence RequiredElse(std::string_view consequence) {
    return {true, consequence};
  }

  // A position in the document: the value (null when absent or unusable)
  // and its JSON pointer.
  struct Node {
    const nlohmann::json* value = nullptr;
    std::string path;
    explicit operator bool() const { return value != nullptr; }
  };

  ContentReader(std::string file, ContentReport& report)
      : file_(std::move(file)), report_(&report) {}
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  const std::string& file() const { return file_; }
  ContentReport& report() const { return *report_; }

  // Parses the whole file; the root must be a JSON object. The document is
  // kept by the reader, so nodes live as long as it.
  Node Parse(std::string_view text);

  // A member that must be an object or an array (null node when absent or
  // of another type, reported according to presence).
  Node Object(const Node& object, std::string_view key, Presence presence);
  Node Array(const Node& object, std::string_view key, Presence presence);
  // The elements of an array node, each with its path ("/buildings/3").
  std::vector<Node> Elements(const Node& array) const;
  // Reports members of the object whose names are not in `known`, as
  // warnings (a misspelt name is otherwise silently ignored).
  void ExpectOnly(const Node& object, std::initializer_list<std::string_view> known);

  // Typed members. True when `out` took the member's value.
  bool Read(const Node& object, std::string_view key, bool& out, Presence presence);
  bool Read(const Node& object, std::string_view key, std::int32_t& out, Presence presence);
  bool Read(const Node& object, std::string_view key, float& out, Presence presence);
  bool Read(const Node& object, std::string_view key, std::string& out, Presence presence);
  // [r, g, b] or [r, g, b, a]; alpha defaults to 1.
  bool Read(const Node& object, std::string_view key, Platform::Color& out, Presence presence);
  // [x, y] and [x, y, z].
  bool Read(const Node& object, std::string_view key, Platform::Vector2& out, Presence presence);
  bool Read(const Node& object, std::string_view key, Platform::Vector3& out, Presence presence);
  bool Read(const Node& object, std::string_view key, std::vector<std::string>& out,
            Presence presence);

  // Reports a value that has the right type but breaks a rule
  // ("expected a positive number, found -2; using 1").
  void Invalid(const std::string& path, std::string_view expected, std::string_view found,
               std::string_view instead);
  // The text of a content resource of at most maxBytes (ContentFile); a
  // missing one is reported as "file not found in <root>; <consequence>", one
  // too large or not a plain file with what is wrong and the consequence.
  std::optional<std::string> LoadOrReport(std::string_view resourcePath, std::uintmax_t maxBytes,
                                          std::string_view consequence);

  // Runs the reading of a whole file. An exception escaping it (a value
  // conversion nobody foresaw, memory running out on a huge file) is
  // reported for the file with `consequence`, and `fallback` is the result:
  // no content file takes the game down.
  template <class T, class ReadFile>
  T Guarded(ReadFile&& readFile, T fallback, std::string_view consequence) {
    try {
      return readFile();
    } catch (const std::exception& e) {
      interrupted_ = true;
      Unreadable(e.what(), consequence);
      return fallback;
    }
  }
  // Whether a Guarded reading was cut short by an exception: a fault of the
  // reader, never of the file (the fuzz targets stop on it).
  bool interrupted() const { return interrupted_; }

  // Free-form problems at a path; `kind` as ContentReport has it.
  void Error(const std::string& path, std::string message, std::string kind = {});
  void Warning(const std::string& path, std::string message, std::string kind = {});

  // "string \"abc\"", "number 7", "an array of 3", "nothing".
  static std::string Describe(const nlohmann::json* value);
  // A number with a whole value from `low` to `high` (7, 7.0 and 7e0 alike);
  // nothing for a fraction, a value out of range or another type. The
  // bounds must be exact in double (within 2^53).
  static std::optional<std::int64_t> WholeNumber(const nlohmann::json& value, std::int64_t low,
                                                 std::int64_t high);
  // "an array whose element 1 is string \"9\""
  static std::string DescribeElement(const nlohmann::json& array, size_t index);
  // A number as the reports show it ("0.5", "-2").
  static std::string Show(float value);
  static std::string MemberPath(const std::string& objectPath, std::string_view key);

 private:
  // Looks the member up; reports a missing required one. Null when absent.
  const nlohmann::json* Find(const Node& object, std::string_view key, Presence presence,
                             std::string_view expected, std::string_view instead);
  void ReportDuplicates(const Platform::BoundedJsonParser::Result& parsed);
  void Unreadable(std::string_view why, std::string_view consequence);
  void WrongType(const std::string& path, std::string_view expected, const nlohmann::json& found,
                 std::string_view instead);

  std::string file_;
  ContentReport* report_;
  nlohmann::json document_;
  bool interrupted_ = false;
  // Object kinds whose unknown members were reported with the known names
  // already: the names are listed once per kind, not with every member.
  std::set<std::string> namesListed_;
};

}  // namespace Content
