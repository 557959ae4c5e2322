/*
 * Turns the text of a content file into typed values and reports what is wrong with it under the
 * file's name. LoadOrReport gets the text, and Parse keeps the parsed document in document_ and
 * returns its root as a Node, a pointer into that document with its JSON path. Object, Array and
 * Elements step down from there, and the Read overloads fetch single members, with Find handling
 * absent ones for them all. A member of the wrong type is reported and the caller's value stays as
 * it was, so reading goes on. Nodes are good only until the next Parse or the end of the reader.
 */
#include "content/loading/ContentReader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "content/loading/ContentFile.hpp"
#include "content/loading/SyntaxHint.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/storage/BoundedJsonParser.hpp"
#include "platform/storage/JsonExcerpt.hpp"
#include "platform/storage/Resources.hpp"

namespace Content {

namespace {

// A short name for the static member, so the helpers below can call it like a plain function.
constexpr auto Show = &ContentReader::Show;

std::string ShowColor(const Platform::Color& c) {
  return "[" + Show(c.r) + ", " + Show(c.g) + ", " + Show(c.b) + ", " + Show(c.a) + "]";
}

std::string ShowVector(const float* v, int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    if (i) text += ", ";
    text += Show(v[i]);
  }
  return text + "]";
}

// A JSON number that fits a finite float.
bool AsFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  // The range is tested in double because converting a value too large for a float is undefined:
  // 1e39 is refused here, as the largest float is about 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads n numbers from an array of exactly n (or, with alpha, n - 1)
// numbers. On failure `found` says what is wrong: the array's length, or its
// first element that is not a number a float holds.
bool AsFloats(const nlohmann::json& value, float* out, size_t n, size_t minimum,
              std::string& found) {
  if (!value.is_array() || value.size() < minimum || value.size() > n) {
    found = ContentReader::Describe(&value);
    return false;
  }
  // Holds at most four numbers, so n must not be above 4. The last slot starts at 1 to give a
  // colour without alpha an opaque one: [1, 0.5, 0] read with n = 4 comes out as 1, 0.5, 0, 1.
  // Filling this copy first also leaves `out` untouched when a later element is bad.
  float tmp[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < value.size(); ++i) {
    if (!AsFloat(value[i], tmp[i])) {
      found = ContentReader::DescribeElement(value, i);
      return false;
    }
  }
  for (size_t i = 0; i < n; ++i) out[i] = tmp[i];
  return true;
}

// Control characters as \u00XX: a raw one would cut or garble the log line
// that quotes the text.
std::string ShowControlCharacters(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// What a report on a member says is done instead: the member's own
// fallback, unless its item cannot do without it.
std::string Instead(const ContentReader::Presence& presence, std::string fallback) {
  return presence.consequence.empty() ? fallback : std::string(presence.consequence);
}

}  // namespace

// Returns the root object, or an empty Node after reporting an error. Reads on an empty Node find
// nothing and report nothing, so a broken file gives one error and not one more for each member
// expected in it.
ContentReader::Node ContentReader::Parse(std::string_view text) {
  Platform::BoundedJsonParser::Result parsed = Platform::BoundedJsonParser::Parse(text);
  if (!parsed) {
    document_ = nlohmann::json();
    std::string message =
        "expected a JSON object, found text that is not JSON (" + parsed.error + ")";
    if (const std::string hint = SyntaxHint::For(text, parsed.error); !hint.empty())
      message += "; " + hint;
    Error("", std::move(message));
    return {};
  }
  // Moved in before the address is taken, since the returned Node points at document_ itself.
  document_ = std::move(parsed.value);
  if (!document_.is_object()) {
    WrongType("", "a JSON object", document_, "");
    return {};
  }
  ReportDuplicates(parsed);
  return {&document_, ""};
}

void ContentReader::ReportDuplicates(const Platform::BoundedJsonParser::Result& parsed) {
  const std::string kind = "member given twice";
  // The value is not quoted: the member may sit inside an object that was
  // itself given twice and is gone from the document.
  for (const std::string& path : parsed.duplicates) {
    Warning(path, "member given twice; the last one is used", kind);
  }
  // The parser may count more repeats than it lists paths for. With 25 counted and 20 listed, the
  // loop gives 20 warnings and this one adds "5 more members are given twice".
  if (parsed.duplicateCount > parsed.duplicates.size()) {
    Warning("",
            std::to_string(parsed.duplicateCount - parsed.duplicates.size()) +
                " more members are given twice",
            kind);
  }
}

// Adds one step to a JSON pointer: "/city" and the key "a/b" give "/city/a~1b". Going through the
// key once keeps the "~" of an escape from being escaped again.
std::string ContentReader::MemberPath(const std::string& objectPath, std::string_view key) {
  // JSON pointer escapes: "~" is "~0", "/" is "~1".
  std::string path = objectPath + "/";
  for (char c : key) {
    if (c == '~') {
      path += "~0";
    } else if (c == '/') {
      path += "~1";
    } else {
      path += c;
    }
  }
  return path;
}

// Returns the text, or nothing after exactly one error that ends with the consequence. Callers
// therefore need not report the failure again.
std::optional<std::string> ContentReader::LoadOrReport(std::string_view resourcePath,
                                                       std::uintmax_t maxBytes,
                                                       std::string_view consequence) {
  ContentFile::Result file = ContentFile::Read(resourcePath, maxBytes);
  switch (file.outcome) {
    case ContentFile::Outcome::Read:
      return std::move(file.text);
    case ContentFile::Outcome::Refused:
      Error("", file.problem + "; " + std::string(consequence));
      return std::nullopt;
    case ContentFile::Outcome::Missing:
      break;
  }
  Error("", "file not found in " +
                Platform::PrintableText(Platform::Resources::Root().string(), 4096) + "; " +
                std::string(consequence));
  return std::nullopt;
}

// Gives the number if it is whole and within low to high, both included. JSON integers arrive as
// signed or unsigned, and a number written with a point or exponent as a double, so 3.0 is
// accepted as 3 while 2.5 is not.
std::optional<std::int64_t> ContentReader::WholeNumber(const nlohmann::json& value,
                                                       std::int64_t low, std::int64_t high) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    // A negative high is ruled out first, because cast to unsigned it would become a huge bound
    // that lets everything through. After this test the value fits the signed type.
    if (high < 0 || u > static_cast<std::uint64_t>(high)) return std::nullopt;
    const auto n = static_cast<std::int64_t>(u);
    return n >= low ? std::optional(n) : std::nullopt;
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    return n >= low && n <= high ? std::optional(n) : std::nullopt;
  }
  if (!value.is_number_float()) return std::nullopt;
  // Compared in double before the conversion: casting a double outside the
  // integer's range (1e19, 1e308) is undefined. The bounds are exact in
  // double (callers stay within 2^53).
  const double d = value.get<double>();
  if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
  if (!(d >= static_cast<double>(low) && d <= static_cast<double>(high))) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

// The index counts from 0 and must be inside the array. For [1, "x", 3] and index 1 the text
// reads: an array whose element 1 is string "x".
std::string ContentReader::DescribeElement(const nlohmann::json& array, size_t index) {
  return "an array whose element " + std::to_string(index) + " is " + Describe(&array[index]);
}

// Stream output at its default of six significant digits, meant for messages: a third shows as
// 0.333333, which does not read back as the same float.
std::string ContentReader::Show(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string ContentReader::Describe(const nlohmann::json* value) {
  if (!value) return "nothing";
  switch (value->type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return value->get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      std::string s = value->get<std::string>();
      // The cut text with its dots is 40 bytes long: a string of 41 keeps its first 37. Control
      // characters are escaped after the cut, so an escape is not split, though the quoted text
      // may get longer than 40.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return "string \"" + ShowControlCharacters(s) + "\"";
    }
    case nlohmann::json::value_t::array:
      return "an array of " + std::to_string(value->size());
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "number " + value->dump();
  }
}

void ContentReader::Error(const std::string& path, std::string message, std::string kind) {
  report_->Error(file_, path, std::move(message), std::move(kind));
}

void ContentReader::Warning(const std::string& path, std::string message, std::string kind) {
  report_->Warning(file_, path, std::move(message), std::move(kind));
}

void ContentReader::Unreadable(std::string_view why, std::string_view consequence) {
  Error("", "the file could not be read (" + Platform::JsonExcerpt::OfText(why, 160) + "); " +
                std::string(consequence));
}

void ContentReader::WrongType(const std::string& path, std::string_view expected,
                              const nlohmann::json& found, std::string_view instead) {
  Invalid(path, expected, Describe(&found), instead);
}

// The common form of the reports on bad values, such as "expected a number, found true; using 1".
// An empty `instead` drops the part from the semicolon on.
void ContentReader::Invalid(const std::string& path, std::string_view expected,
                            std::string_view found, std::string_view instead) {
  std::string message = "expected " + std::string(expected) + ", found " + std::string(found);
  if (!instead.empty()) message += "; " + std::string(instead);
  Error(path, std::move(message));
}

// Null means there is nothing to read, and any report due has been made: a missing member is
// reported only when required, and an empty parent gives no report here. A member written as null
// is present, so it is returned and then fails the caller's type check.
const nlohmann::json* ContentReader::Find(const Node& object, std::string_view key,
                                          Presence presence, std::string_view expected,
                                          std::string_view instead) {
  if (!object) return nullptr;
  auto it = object.value->find(key);
  if (it == object.value->end()) {
    if (presence.required)
      Invalid(MemberPath(object.path, key), expected, Describe(nullptr), instead);
    return nullptr;
  }
  return &*it;
}

// An absent optional object and one of the wrong type both give an empty Node; only the second is
// reported. Callers can read on from either, since Find stops at an empty Node.
ContentReader::Node ContentReader::Object(const Node& object, std::string_view key,
                                          Presence presence) {
  const nlohmann::json* v = Find(object, key, presence, "an object", Instead(presence, "left out"));
  if (!v) return {};
  if (!v->is_object()) {
    WrongType(MemberPath(object.path, key), "an object", *v, Instead(presence, "left out"));
    return {};
  }
  return {v, MemberPath(object.path, key)};
}

ContentReader::Node ContentReader::Array(const Node& object, std::string_view key,
                                         Presence presence) {
  const nlohmann::json* v =
      Find(object, key, presence, "an array", Instead(presence, "taken as empty"));
  if (!v) return {};
  if (!v->is_array()) {
    WrongType(MemberPath(object.path, key), "an array", *v, Instead(presence, "taken as empty"));
    return {};
  }
  return {v, MemberPath(object.path, key)};
}

// Pairs each element with its own path, so the third entry of "/randomLevels" is
// "/randomLevels/2". An empty Node gives an empty vector, so callers can loop over the result of
// Array without a test.
std::vector<ContentReader::Node> ContentReader::Elements(const Node& array) const {
  std::vector<Node> out;
  if (!array || !array.value->is_array()) return out;
  out.reserve(array.value->size());
  for (size_t i = 0; i < array.value->size(); ++i) {
    out.push_back({&(*array.value)[i], array.path + "/" + std::to_string(i)});
  }
  return out;
}

void ContentReader::ExpectOnly(const Node& object, std::initializer_list<std::string_view> known) {
  if (!object) return;
  // Every building's unknown members are one kind, whatever their names.
  const std::string kind = "unknown member of " + ContentReport::PathKind(object.path);
  for (auto it = object.value->begin(); it != object.value->end(); ++it) {
    bool isKnown = false;
    for (std::string_view k : known) isKnown = isKnown || k == it.key();
    if (isKnown) continue;
    std::string message = "unknown member, ignored";
    // The insert succeeds only for the first unknown member of a kind, so the known names are
    // listed once per reader and later warnings of that kind stay short.
    if (namesListed_.insert(kind).second) {
      std::string list;
      for (std::string_view k : known) {
        if (!list.empty()) list += ", ";
        list += k;
      }
      message += " (expected one of: " + list + ")";
    }
    Warning(MemberPath(object.path, it.key()), std::move(message), kind);
  }
}

// The rule for the Read overloads: true means `out` was set from the file, false that it was left
// alone. For single values such as this one, `out` must hold the default beforehand, because the
// report names its current value as the one in use. That text is therefore built before anything
// is read.
bool ContentReader::Read(const Node& object, std::string_view key, bool& out, Presence presence) {
  const std::string instead = Instead(presence, std::string("using ") + (out ? "true" : "false"));
  const nlohmann::json* v = Find(object, key, presence, "true or false", instead);
  if (!v) return false;
  if (!v->is_boolean()) {
    WrongType(MemberPath(object.path, key), "true or false", *v, instead);
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, std::int32_t& out,
                         Presence presence) {
  const std::string instead = Instead(presence, "using " + std::to_string(out));
  const nlohmann::json* v = Find(object, key, presence, "a whole number", instead);
  if (!v) return false;
  // Read as 64-bit first, so a number such as 4294967296 is reported as out of range and does not
  // wrap to 0.
  const std::optional<std::int64_t> n = WholeNumber(*v, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
  if (!n) {
    WrongType(MemberPath(object.path, key), "a whole number (32-bit)", *v, instead);
    return false;
  }
  out = static_cast<std::int32_t>(*n);
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, float& out, Presence presence) {
  const std::string instead = Instead(presence, "using " + Show(out));
  const nlohmann::json* v = Find(object, key, presence, "a number", instead);
  if (!v) return false;
  // A local takes the conversion, so `out` changes only once the value is known to fit.
  float f = 0;
  if (!AsFloat(*v, f)) {
    WrongType(MemberPath(object.path, key), "a number", *v, instead);
    return false;
  }
  out = f;
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, std::string& out,
                         Presence presence) {
  const std::string instead = Instead(presence, "using \"" + out + "\"");
  const nlohmann::json* v = Find(object, key, presence, "a string", instead);
  if (!v) return false;
  if (!v->is_string()) {
    WrongType(MemberPath(object.path, key), "a string", *v, instead);
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, Platform::Color& out,
                         Presence presence) {
  const std::string expected = "a colour [r, g, b] or [r, g, b, a]";
  const std::string instead = Instead(presence, "using " + ShowColor(out));
  const nlohmann::json* v = Find(object, key, presence, expected, instead);
  if (!v) return false;
  float c[4];
  std::string found;
  // Three or four numbers are accepted; with three, AsFloats supplies an alpha of 1.
  if (!AsFloats(*v, c, 4, 3, found)) {
    Invalid(MemberPath(object.path, key), expected, found, instead);
    return false;
  }
  // Colours run from 0 to 1. One with a component above 1 but none above
  // 255 was written in bytes (the way paint programs show them): it is
  // taken as meant, divided by 255, and reported.
  // The alpha is divided only when it too is above 1 ([255, 128, 0, 1] is
  // opaque orange).
  float largest = 0;
  for (float component : c) largest = std::max(largest, component);
  // For example, [51, 102, 255, 255] has 255 as its largest component and becomes [0.2, 0.4, 1,
  // 1]. A colour whose largest component is exactly 1 is taken as it is, without a warning.
  if (largest > 1 && largest <= 255) {
    for (size_t i = 0; i < 3; ++i) c[i] /= 255;
    if (c[3] > 1) c[3] /= 255;
    Warning(MemberPath(object.path, key), "colour components run from 0 to 1, but this one has " +
                                              Show(largest) + ", as if written 0-255; using " +
                                              ShowColor({c[0], c[1], c[2], c[3]}) +
                                              " (each divided by 255)");
  } else if (largest > 255) {
    // The components are kept as written here: 300 stays 300 in `out`, and the call still counts
    // as a successful read.
    Warning(MemberPath(object.path, key), "colour components run from 0 to 1, but this one has " +
                                              Show(largest) + "; it is drawn as full brightness");
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, Platform::Vector2& out,
                         Presence presence) {
  const float now[2] = {out.x, out.y};
  const std::string instead = Instead(presence, "using " + ShowVector(now, 2));
  const nlohmann::json* v = Find(object, key, presence, "two numbers [x, z]", instead);
  if (!v) return false;
  float c[2];
  std::string found;
  // The minimum equals the count, so an array of one or three numbers is refused whole; no missing
  // number is filled in as a colour's alpha is.
  if (!AsFloats(*v, c, 2, 2, found)) {
    Invalid(MemberPath(object.path, key), "two numbers [x, z]", found, instead);
    return false;
  }
  out = {c[0], c[1]};
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, Platform::Vector3& out,
                         Presence presence) {
  const float now[3] = {out.x, out.y, out.z};
  const std::string instead = Instead(presence, "using " + ShowVector(now, 3));
  const nlohmann::json* v = Find(object, key, presence, "three numbers [x, y, z]", instead);
  if (!v) return false;
  float c[3];
  std::string found;
  // Exactly three numbers are needed here too; a bad one is named by its index in the report, and
  // the old vector stays complete.
  if (!AsFloats(*v, c, 3, 3, found)) {
    Invalid(MemberPath(object.path, key), "three numbers [x, y, z]", found, instead);
    return false;
  }
  out = {c[0], c[1], c[2]};
  return true;
}

bool ContentReader::Read(const Node& object, std::string_view key, std::vector<std::string>& out,
                         Presence presence) {
  const nlohmann::json* v =
      Find(object, key, presence, "an array of strings", Instead(presence, "taken as empty"));
  if (!v) return false;
  const std::string path = MemberPath(object.path, key);
  if (!v->is_array()) {
    WrongType(path, "an array of strings", *v, Instead(presence, "taken as empty"));
    return false;
  }
  // Collected apart and moved into `out` at the end, so the strings replace what was there and are
  // not added to it.
  std::vector<std::string> values;
  for (size_t i = 0; i < v->size(); ++i) {
    const auto& element = (*v)[i];
    if (!element.is_string()) {
      // One bad entry should not cost the others: leave it out alone.
      WrongType(path + "/" + std::to_string(i), "a string", element, "left out");
      continue;
    }
    values.push_back(element.get<std::string>());
  }
  out = std::move(values);
  return true;
}

}  // namespace Content
