#pragma once
// Field mapping between plain record classes (the saved entities) and compact
// JSON text.
//
// A record lists its public fields once, in declaration order, with one line
// in its class body:
//
//   class CurrencyData : public Entity<CurrencyData> {
//    public:
//     int Gold = 0;
//     CYCLONE_JSON_FIELDS(CurrencyData, Gold)
//   };
//
// Write writes one JSON object without spaces, one member per listed field,
// named as the field, in the listed order: {"Level":3,"LastLevels":["a","b"]}.
//
// ReadInto reads such text back by overwriting: a member present sets
// its field, a field without a member keeps its value (text from an older
// build), a member without a field is ignored (text from a newer build). Text
// is outside data, so nothing here throws: a member of the wrong type (or a
// number out of the field's range, or an array with one bad element) keeps
// its field whole and is logged as a warning naming the member and the
// expected type; text that is not a JSON object changes nothing, is logged as
// an error and returns a failed result.
//
// Field types: bool, integers, float, double, std::string and std::vector of
// those (vectors nest). A number with an integral value is accepted for an
// integer field ("1e3" is 1000); a fraction is not. Floats are written in
// their shortest round-trip form (0.1f as 0.1). NaN and infinity have no JSON
// form and are written as null, which reads back as a wrong type.
//
// A class derived from a record must list all its fields again, the base's
// included: the list is not inherited field by field.
#include <cmath>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/TypeName.hpp"
#include "platform/storage/JsonFields.hpp"

namespace Platform {

class JsonSerializer {
  // Stands in for a real visitor when checking that a type lists its fields.
  struct AnyFieldVisitor {
    template <class F>
    void operator()(const char*, F&) const {}
  };

 public:
  // A class that declared CYCLONE_JSON_FIELDS.
  template <class T>
  static constexpr bool IsRecord = requires(T& record) {
    CycloneJsonVisitFields(record, AnyFieldVisitor{});
  };

  struct OverwriteResult {
    bool ok = false;                    // the text was a JSON object
    int fieldsSet = 0;                  // fields that took a member's value
    std::vector<std::string> rejected;  // members of the wrong type (fields kept)
    explicit operator bool() const { return ok; }
  };

  template <class T>
  requires IsRecord<T>
  static std::string Write(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    CycloneJsonVisitFields(
        record, [&out](const char* name, const auto& field) { out[name] = ToValue(field); });
    return Dump(out);
  }

  // `source` names where the text came from (a preference key, a file) for
  // the log lines; the record's class name is always given.
  template <class T>
  requires IsRecord<T>
  static OverwriteResult ReadInto(std::string_view text, T& record, std::string_view source = {}) {
    OverwriteResult result;
    const std::string recordName = SimpleTypeName<T>();
    std::optional<nlohmann::json> parsed = ParseObject(text, recordName, source);
    if (!parsed) return result;
    result.ok = true;
    CycloneJsonVisitFields(record, [&](const char* name, auto& field) {
      auto member = parsed->find(name);
      if (member == parsed->end()) return;
      std::string problem;
      if (Read(*member, field, problem)) {
        ++result.fieldsSet;
      } else {
        result.rejected.emplace_back(name);
        ReportWrongType(recordName, source, name, problem);
      }
    });
    return result;
  }

 private:
  static std::string Dump(const nlohmann::ordered_json& value);
  static nlohmann::ordered_json FloatValue(float value);
  static std::optional<nlohmann::json> ParseObject(std::string_view text,
                                                   const std::string& recordName,
                                                   std::string_view source);
  static void ReportWrongType(const std::string& recordName, std::string_view source,
                              const char* member, const std::string& problem);
  // "string \"abc\"", "number 1e12", "array of 3": what was found, shortened.
  static std::string Describe(const nlohmann::json& value);

  template <class F>
  static constexpr bool IsScalar = std::is_same_v<F, bool> || std::is_integral_v<F> ||
                                   std::is_floating_point_v<F> || std::is_same_v<F, std::string>;

  template <class F>
  static std::string TypeLabel() {
    if constexpr (std::is_same_v<F, bool>) {
      return "bool";
    } else if constexpr (std::is_same_v<F, int>) {
      return "int";
    } else if constexpr (std::is_integral_v<F>) {
      return std::string(std::is_signed_v<F> ? "int" : "uint") + std::to_string(8 * sizeof(F));
    } else if constexpr (std::is_same_v<F, float>) {
      return "float";
    } else if constexpr (std::is_floating_point_v<F>) {
      return "double";
    } else if constexpr (std::is_same_v<F, std::string>) {
      return "string";
    } else {
      return "array of " + TypeLabel<typename F::value_type>();
    }
  }

  template <class F>
  static nlohmann::ordered_json ToValue(const F& field) {
    if constexpr (std::is_same_v<F, float>) {
      return FloatValue(field);
    } else if constexpr (IsScalar<F>) {
      return field;
    } else {
      static_assert(std::is_same_v<F, std::vector<typename F::value_type>>,
                    "JSON fields are bool, integers, float, double, std::string or std::vector");
      nlohmann::ordered_json array = nlohmann::ordered_json::array();
      for (const auto& element : field) array.push_back(ToValue(element));
      return array;
    }
  }

  // Converts without touching `field` unless the whole value fits.
  template <class F>
  static bool Read(const nlohmann::json& value, F& field, std::string& problem) {
    std::optional<F> converted = Convert<F>(value, problem);
    if (!converted) return false;
    field = std::move(*converted);
    return true;
  }

  template <class F>
  static std::optional<F> Convert(const nlohmann::json& value, std::string& problem) {
    auto wrong = [&](const std::string& found) {
      problem = "expected " + TypeLabel<F>() + ", found " + found;
      return std::optional<F>();
    };
    if constexpr (std::is_same_v<F, bool>) {
      if (!value.is_boolean()) return wrong(Describe(value));
      return value.get<bool>();
    } else if constexpr (std::is_integral_v<F>) {
      if (!value.is_number()) return wrong(Describe(value));
      if (value.is_number_unsigned()) {
        auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<F>::max())) {
          return wrong(Describe(value) + " (out of range)");
        }
        return static_cast<F>(n);
      }
      if (value.is_number_integer()) {
        auto n = value.get<std::int64_t>();
        if (!std::in_range<F>(n)) return wrong(Describe(value) + " (out of range)");
        return static_cast<F>(n);
      }
      double d = value.get<double>();
      if (d != std::floor(d)) return wrong(Describe(value) + " (not a whole number)");
      // Compare in double: the limits of 64-bit types round up, so the upper
      // bound is exclusive of 2^63 / 2^64 exactly.
      if (!(d >= static_cast<double>(std::numeric_limits<F>::min()) &&
            d < 2.0 * static_cast<double>(std::numeric_limits<F>::max() / 2 + 1))) {
        return wrong(Describe(value) + " (out of range)");
      }
      return static_cast<F>(d);
    } else if constexpr (std::is_floating_point_v<F>) {
      if (!value.is_number()) return wrong(Describe(value));
      double d = value.get<double>();
      if (std::abs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
        return wrong(Describe(value) + " (out of range)");
      }
      return static_cast<F>(d);
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (!value.is_string()) return wrong(Describe(value));
      return value.get<std::string>();
    } else {
      using Element = typename F::value_type;
      if (!value.is_array()) return wrong(Describe(value));
      F out;
      out.reserve(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        std::string inner;
        std::optional<Element> element = Convert<Element>(value[i], inner);
        if (!element)
          return wrong("an array whose element " + std::to_string(i) + " is " + Describe(value[i]));
        out.push_back(std::move(*element));
      }
      return out;
    }
  }
};

}  // namespace Platform
